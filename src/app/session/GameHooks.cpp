/*
 * Looks up the scene's level loader for its number; without one the answer is nullopt.
 */
#include "app/session/GameHooks.h"

#include "game/levels/LevelLoader.h"

namespace app {

std::optional<int> GameLevelNumber(engine::Engine& engine) {
    if (auto* loader = engine.FindObjectOfType<game::LevelLoader>())
        return loader->GetLevelNumber();
    return std::nullopt;
}

}  // namespace app
