#include "game/utils/SceneExtensions.h"

#include "engine/core/Engine.h"

namespace game {

std::vector<engine::Scene*> SceneExtensions::GetActiveScenes(
    const std::function<bool(const engine::Scene&)>& filter) {
    // The engine keeps two scenes loaded: the active one, then the one holding what survives
    // scene loads.
    engine::Engine& e = engine::Engine::Current();
    std::vector<engine::Scene*> out;
    for (engine::Scene* scene : {&e.activeScene(), &e.persistentScene()})
        if (!filter || filter(*scene)) out.push_back(scene);
    return out;
}

}  // namespace game
