// Singleton<T>: the base of the game's scene managers. Instance finds the active T of the loaded
// scenes on first use (and again once it has been destroyed, e.g. by a scene load) and, when the
// scene has none, creates a bare scene object named after T with a new T on it. It therefore
// never returns an empty reference, but a created instance has none of its designer fields set.
// There is no duplicate check: a second active T is simply never returned while the first lives.
// A subclass that wants one (a manager kept across scene loads) calls ClaimInstanceOrDestroy at
// its own creation, or reads the slot as it stands with RecordedInstance and claims it with
// RecordInstance.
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

protected:
    // The slot as it stands, without finding or creating: nullptr when nothing was recorded or
    // the recorded instance has been destroyed.
    [[nodiscard]] static T* RecordedInstance() { return m_instance.get(); }
    // Makes `instance` the one Instance returns until it is destroyed.
    static void RecordInstance(T& instance) { m_instance = &instance; }
    // Claims the slot for this T, unless another live T holds it: then this object is destroyed
    // (at the end of the frame) and false is returned, and the caller does nothing more.
    bool ClaimInstanceOrDestroy() {
        T& self = static_cast<T&>(*this);
        if (T* recorded = RecordedInstance(); recorded && recorded != &self) {
            engine().Destroy(object());
            return false;
        }
        RecordInstance(self);
        return true;
    }

private:
    inline static engine::Ref<T> m_instance;
};

}  // namespace game
