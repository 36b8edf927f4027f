// Scene helpers: the loaded scenes of the running engine, and a search of one scene.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Scene.h"

namespace game {

class SceneExtensions {
public:
    SceneExtensions() = delete;

    // The running engine's loaded scenes, in its order, that `filter` accepts (all without one).
    [[nodiscard]] static std::vector<engine::Scene*> GetActiveScenes(
        const std::function<bool(const engine::Scene&)>& filter = {});

    // The first component of type T on the scene's active objects: each root in order, with its
    // descendants (depth first) before the next root. nullptr when there is none.
    template <class T>
    [[nodiscard]] static T* FindInScene(const engine::Scene& scene) {
        for (const auto& root : scene.roots())
            if (T* found = root->GetComponentInChildren<T>()) return found;
        return nullptr;
    }
};

}  // namespace game
