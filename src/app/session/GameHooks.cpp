#include "app/session/GameHooks.h"

#include "game/levels/LevelLoader.h"
#include "game/run/Player.h"
#include "game/run/PlayerController.h"

namespace app {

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

}  // namespace app
