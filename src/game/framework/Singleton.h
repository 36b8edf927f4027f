// Singleton<T>: the base of the game's scene managers. Instance finds the active T of the loaded
// scenes on first use (and again once it has been destroyed, e.g. by a scene load) and, when the
// scene has none, creates a bare scene object named after T with a new T on it. It therefore
// never returns an empty reference, but a created instance has none of its designer fields set.
// There is no duplicate check: a second active T is simply never returned while the first lives.
//
//   class EvolutionUnitManager : public Singleton<EvolutionUnitManager> { ... };
//   EvolutionUnitManager::Instance().UpdateEvolutionUnit(5, color);
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"

namespace game {

template <class T>
class Singleton : public engine::Component {
public:
    [[nodiscard]] static T& Instance() {
        if (!m_instance) {
            engine::Engine& engine = engine::Engine::Current();
            T* found = engine.FindObjectOfType<T>();
            if (!found)
                found = &engine.CreateObject(::engine::TypeName<T>()).template AddComponent<T>();
            m_instance = found;
        }
        return *m_instance.get();
    }

private:
    inline static engine::Ref<T> m_instance;
};

}  // namespace game
