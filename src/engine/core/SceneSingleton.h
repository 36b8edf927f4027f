// SceneSingleton<T>: the scene singleton base for components the scene is built to contain
// exactly once (the player, the level loader). Instance is the active T placed in the loaded
// scenes, found on first use and again after it was destroyed. When there is none it logs an
// error and returns an empty reference; using that reference throws NullReferenceError.
// Nothing is created, nothing is checked for duplicates.
//
//   class LevelLoader : public engine::SceneSingleton<LevelLoader> { ... };
//   LevelLoader::Instance()->SetLevel();
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"

namespace engine {

template <class T>
class SceneSingleton : public Component {
public:
    [[nodiscard]] static Ref<T> Instance() {
        if (!instance_) {
            Engine* engine = Engine::CurrentOrNull();
            instance_ = engine ? engine->FindObjectOfType<T>() : nullptr;
            if (!instance_)
                Log::Error("SceneSingleton: the loaded scene has no active " + TypeName<T>() +
                           "; add one to the scene");
        }
        return instance_;
    }

private:
    inline static Ref<T> instance_;
};

}  // namespace engine
