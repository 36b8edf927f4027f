#include "app/GameHooks.h"

#include <algorithm>

#include "game/run/Player.h"

// The level loader and the steering component are optional in a build: while they are missing
// the calls below take their fallbacks.
#if __has_include("game/levels/LevelLoader.h")
#include "game/levels/LevelLoader.h"
#define PUPLINE_HAS_LEVEL_LOADER 1
#endif
#if __has_include("game/run/PlayerController.h")
#include "game/run/PlayerController.h"
#define PUPLINE_HAS_PLAYER_CONTROLLER 1
#endif

namespace app {

float SteeringModel::OffsetPerScreen(float dt) const {
    // The smoothing leaves a / (1 - a) of each frame's step as the frame's movement, with
    // a = clamp01(5 dt); past a = 1 the smoothed position stops following and a step counts whole.
    const float a = std::clamp(5.0f * dt, 0.0f, 1.0f);
    const float kept = a < 0.99f ? a / (1.0f - a) : 1.0f;
    return sensitivity * std::clamp(33.0f * dt, 0.0f, 1.0f) * kept;
}

std::optional<int> GameLevelNumber([[maybe_unused]] engine::Engine& engine) {
#ifdef PUPLINE_HAS_LEVEL_LOADER
    if (auto* loader = engine.FindObjectOfType<game::LevelLoader>()) return loader->GetLevelNumber();
#endif
    return std::nullopt;
}

bool AdvanceGameLevel([[maybe_unused]] engine::Engine& engine) {
#ifdef PUPLINE_HAS_LEVEL_LOADER
    if (auto* loader = engine.FindObjectOfType<game::LevelLoader>()) {
        loader->NextLevel();
        engine.LoadScene(engine.activeScene().buildIndex());
        return true;
    }
#endif
    return false;
}

engine::SplineFollower* MainFollower(engine::Engine& engine) {
#ifdef PUPLINE_HAS_PLAYER_CONTROLLER
    if (auto* controller = engine.FindObjectOfType<game::PlayerController>())
        if (auto* follower = controller->mainFollower.get()) return follower;
#endif
    if (auto* player = engine.FindObjectOfType<game::Player>()) {
        if (auto* follower = player->controllerFollower.get()) return follower;
        if (auto* follower = player->object().GetComponentInParent<engine::SplineFollower>())
            return follower;
    }
    for (auto* follower : engine.FindObjectsOfType<engine::SplineFollower>())
        if (follower->enabled() && follower->path()) return follower;
    return nullptr;
}

SteeringModel GameSteering([[maybe_unused]] engine::Engine& engine) {
    SteeringModel model;
#ifdef PUPLINE_HAS_PLAYER_CONTROLLER
    if (auto* controller = engine.FindObjectOfType<game::PlayerController>()) {
        model.sensitivity = controller->horizontalInputSensitivity;
        model.left = controller->furthestLeftOffset;
        model.right = controller->furthestRightOffset;
    }
#endif
    return model;
}

}  // namespace app
