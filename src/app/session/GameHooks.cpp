#include "app/session/GameHooks.h"

#include <algorithm>

#include "game/levels/LevelLoader.h"
#include "game/run/Player.h"
#include "game/run/PlayerController.h"

namespace app {

float SteeringModel::OffsetPerScreen(float dt) const {
    // The smoothing leaves a / (1 - a) of each frame's step as the frame's movement, with
    // a = clamp01(5 dt); past a = 1 the smoothed position stops following and a step counts whole.
    const float a = std::clamp(5.0f * dt, 0.0f, 1.0f);
    const float kept = a < 0.99f ? a / (1.0f - a) : 1.0f;
    return sensitivity * std::clamp(33.0f * dt, 0.0f, 1.0f) * kept;
}

std::optional<int> GameLevelNumber(engine::Engine& engine) {
    if (auto* loader = engine.FindObjectOfType<game::LevelLoader>())
        return loader->GetLevelNumber();
    return std::nullopt;
}

bool AdvanceGameLevel(engine::Engine& engine) {
    if (auto* loader = engine.FindObjectOfType<game::LevelLoader>()) {
        loader->NextLevel();
        engine.LoadScene(engine.activeScene().buildIndex());
        return true;
    }
    return false;
}

bool StartGameRace(engine::Engine& engine) {
    auto* controller = engine.FindObjectOfType<game::PlayerController>();
    auto* player = engine.FindObjectOfType<game::Player>();
    if (!controller || !player || controller->canMove) return false;
    controller->OnGameEnter();
    player->StartRace();
    return true;
}

engine::SplineFollower* MainFollower(engine::Engine& engine) {
    if (auto* controller = engine.FindObjectOfType<game::PlayerController>())
        if (auto* follower = controller->mainFollower.get()) return follower;
    if (auto* player = engine.FindObjectOfType<game::Player>()) {
        if (auto* follower = player->controllerFollower.get()) return follower;
        if (auto* follower = player->object().GetComponentInParent<engine::SplineFollower>())
            return follower;
    }
    for (auto* follower : engine.FindObjectsOfType<engine::SplineFollower>())
        if (follower->enabled() && follower->path()) return follower;
    return nullptr;
}

SteeringModel GameSteering(engine::Engine& engine) {
    SteeringModel model;
    if (auto* controller = engine.FindObjectOfType<game::PlayerController>()) {
        model.sensitivity = controller->horizontalInputSensitivity;
        model.left = controller->furthestLeftOffset;
        model.right = controller->furthestRightOffset;
    }
    return model;
}

}  // namespace app
