// A type registry holding every engine and game type, built once, for tests that load the
// game's content.
#pragma once

#include "engine/content/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"

namespace testing_support {

inline engine::TypeRegistry& GameRegistry() {
    static engine::TypeRegistry registry;
    static const bool once = [] {
        engine::RegisterEngineTypes(registry);
        game::RegisterGameTypes(registry);
        return true;
    }();
    (void)once;
    return registry;
}

}  // namespace testing_support
