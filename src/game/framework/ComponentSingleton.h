// ComponentSingleton<T>: a singleton component that removes its duplicates and may survive scene
// loads. The first T created claims the instance; a T created while another is alive destroys
// its own scene object. With keepAlive the instance's object is moved out of the scene so it
// survives loads (and a copy in the next scene removes itself). Unlike Singleton<T>, nothing is
// created: Instance is empty when the scenes hold no active T.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace game {

template <class T>
class ComponentSingleton : public engine::Component {
public:
    bool keepAlive = false;

    // The claimed instance, or else the first active T of the loaded scenes (may be empty).
    [[nodiscard]] static engine::Ref<T> Instance() {
        if (!_instance) {
            engine::Engine* engine = engine::Engine::CurrentOrNull();
            if (engine) _instance = engine->FindObjectOfType<T>();
        }
        return _instance;
    }
    static void SetInstance(T* instance) { _instance = instance; }
    [[nodiscard]] static bool HasInstance() { return static_cast<bool>(Instance()); }

protected:
    // The creation step. A subclass overriding it calls this first and stops when its object is
    // being removed (object().destroyed()).
    void OnCreate() override {
        engine::Ref<T> current = Instance();
        if (current && current.get() != Self()) {
            engine().Destroy(object());
            return;
        }
        _instance = Self();
        if (keepAlive) {
            engine::SceneObject* root = &object();
            while (root->parent()) root = root->parent();
            engine().DontDestroyOnLoad(*root);
        }
    }
    // The destruction step.
    void OnDestroy() override {
        if (_instance.get() == Self()) _instance.Reset();
    }

private:
    T* Self() { return static_cast<T*>(this); }
    inline static engine::Ref<T> _instance;
};

}  // namespace game
