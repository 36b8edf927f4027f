// The few places where the app reaches into the game's level flow and steering: the level
// number, starting the race, advancing to the next level, and how finger movement turns into
// lateral offset. Each call answers from the game's own component when the scene has it (a
// LevelLoader, a PlayerController) and otherwise from a fallback stated at the call.
#pragma once

#include <optional>

#include "engine/core/Engine.h"
#include "engine/track/SplineFollower.h"

namespace app {

// How the game's steering maps the finger onto the runner's lateral offset. The finger's x (in
// screen widths) is followed by a smoothed position that closes all but clamp01(5 dt) of the
// gap each frame; what is left of the gap is the frame's movement, low-passed, times
// `sensitivity`, eased in by clamp01(33 dt); the offset stays within [left, right]. So a finger
// sliding steadily moves the offset by about OffsetPerScreen(dt) per screen width.
// Without a steering component in the scene the defaults stand: about five offset units (the
// distance between the two gate lanes) per screen width at 60 frames per second.
struct SteeringModel {
    float sensitivity = 100.0f;
    float left = -4.0f;
    float right = 4.0f;

    // Offset gained per screen width of steady finger movement, at frames of `dt` seconds.
    [[nodiscard]] float OffsetPerScreen(float dt) const;
};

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

// The follower that carries the runner along the track: the steering component's main follower
// when there is one, else the player's controller follower, else a follower on the player's
// object or an ancestor, else the first enabled follower bound to a path. nullptr when the scene
// has none.
[[nodiscard]] engine::SplineFollower* MainFollower(engine::Engine& engine);

// The steering's parameters from the scene's steering component; the defaults without one.
[[nodiscard]] SteeringModel GameSteering(engine::Engine& engine);

}  // namespace app
