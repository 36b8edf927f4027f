// The tag filter of the contact relays: an empty list lets every object through, otherwise the
// object must carry one of the listed tags.
#pragma once

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace game {

[[nodiscard]] inline bool PassesTagFilter(const engine::SceneObject& other,
                                          const std::vector<std::string>& tags) {
    if (tags.empty()) return true;
    for (const std::string& tag : tags)
        if (other.CompareTag(tag)) return true;
    return false;
}

}  // namespace game
