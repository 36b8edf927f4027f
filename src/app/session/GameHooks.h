// What the app reads of the game's state for its reports: the level number the game shows.
#pragma once

#include <optional>

#include "engine/core/Engine.h"

namespace app {

// The level number the game shows (counted from 0), when the scene has a level loader.
[[nodiscard]] std::optional<int> GameLevelNumber(engine::Engine& engine);

}  // namespace app
