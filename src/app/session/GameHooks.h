// The few places where the app still plays a part of the game's level flow that the game's own
// states will take over: reading the level number, starting the race and advancing to the next
// level. Each call answers from the game's own component when the scene has it (a LevelLoader, a
// PlayerController and Player) and otherwise from a fallback stated at the call.
#pragma once

#include <optional>

#include "engine/core/Engine.h"

namespace app {

// The level number the game shows (counted from 0), when the scene has a level loader.
[[nodiscard]] std::optional<int> GameLevelNumber(engine::Engine& engine);

// Moves the game on to its next level the way the keep choice will: the loader's NextLevel, then
// a reload of the active scene (which builds the new level). False, doing nothing, when the
// scene has no level loader: the caller then loads the next scene of the build list.
bool AdvanceGameLevel(engine::Engine& engine);

// Until the game's states run the level flow, the app plays the in-game state's entry itself:
// the controller's game entry, then the race start. False, doing nothing, when the scene has no
// player and controller or the race already runs.
bool StartGameRace(engine::Engine& engine);

}  // namespace app
