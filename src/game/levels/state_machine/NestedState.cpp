/*
 * Builds the prefixed name on demand and caches it.
 */
#include "game/levels/state_machine/NestedState.h"

namespace game {

const std::string& NestedState::Name() const {
    static const std::string kNone;
    const std::string& nested = state ? state->name : kNone;
    // Both names start empty, so without a state name_ keeps its initial "Nested".
    if (nested != nestedName_) {
        nestedName_ = nested;
        name_ = "Nested" + nested;
    }
    return name_;
}

}  // namespace game
