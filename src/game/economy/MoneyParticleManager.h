// MoneyParticleManager: the reaction popup shown for every change of the player's value. Its
// single-instance rule is in place, since callers reach it through Instance; the popup itself
// (reaction text, colour and the "fade" trigger) is still to be written.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace game {

class MoneyParticleManager : public engine::Component {
public:
    // The live instance; empty when the scene has none (callers then fail with a null reference).
    [[nodiscard]] static engine::Ref<MoneyParticleManager> Instance() { return _instance; }

    // A second manager removes itself while the first lives. The record is not cleared on
    // destruction: a destroyed instance reads empty, so the next one created takes over.
    void OnCreate() override {
        if (_instance && _instance.get() != this) {
            engine().Destroy(object());
            return;
        }
        _instance = this;
    }

    // Shows the reaction to a change of `value` (signed). Does nothing yet.
    void Popup(int /*value*/) {}

private:
    inline static engine::Ref<MoneyParticleManager> _instance;
};

}  // namespace game
