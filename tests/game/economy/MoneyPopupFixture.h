// Tests that show the value popup: the manager on an object of its own, with its text label and
// a fade animator, as the game's scenes hold it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "game/DataBankFixture.h"
#include "game/economy/MoneyParticleManager.h"

namespace testing_support {

class MoneyPopupTest : public DataBankTest {
protected:
    // An object "Popup" with the manager, its label and an animator whose controller has the
    // trigger "fade" and one state; the manager picks from the reactions given. Its hooks run
    // when the outermost creation scope ends (this call's own when there is none around it).
    game::MoneyParticleManager& MakeMoneyPopup(std::vector<std::string> positiveReactions,
                                               std::vector<std::string> negativeReactions) {
        auto& fade = MakeAsset<engine::AnimatorController>("PopupFade", [](auto& c) {
            c.parameters = {{.name = "fade"}};
            c.states = {{.name = "Hidden"}};
        });
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& o = Create("Popup");
        auto& popup = o.AddComponent<game::MoneyParticleManager>();
        popup.text = &o.AddComponent<engine::TextLabel>();
        popup.animator = &o.AddComponent<engine::Animator>();
        popup.animator->controller = &fade;
        popup.positiveReactions = std::move(positiveReactions);
        popup.negativeReactions = std::move(negativeReactions);
        return popup;
    }
};

}  // namespace testing_support
