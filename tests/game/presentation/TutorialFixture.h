// The tutorial overlay built in code: a TutorialManager with its hint group, texts and two
// animators whose states are named after the triggers that enter them (from any state), and the
// hints it announces.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/DataBankFixture.h"
#include "game/presentation/PresentationEvents.h"
#include "game/presentation/TutorialManager.h"

namespace testing_support {

// Builds the overlay's objects, wires them into a TutorialManager and records its announcements in
// hints, for tests to compare with what the overlay shows. SetUp subscribes before the manager
// exists, so none of them is missed. The animator states carry no clips: entering one shows that
// its trigger was taken, and what an animation would do, such as activating the box, is left to
// the test.
class TutorialOverlayTest : public DataBankTest {
protected:
    game::TutorialManager* manager = nullptr;
    engine::Animator* gestures = nullptr;
    engine::Animator* messages = nullptr;
    engine::TextLabel* hintText = nullptr;
    engine::TextLabel* messageText = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::SceneObject* box = nullptr;
    std::vector<game::PresentationEvents::TutorialHint> hints;
    engine::ActionList<const game::PresentationEvents::TutorialHint&>::ListenerId hintListener = 0;

    void SetUp() override {
        DataBankTest::SetUp();
        hintListener = game::PresentationEvents::tutorialHint().AddListener(
            [this](const game::PresentationEvents::TutorialHint& h) { hints.push_back(h); });
        // Holds back the components' creation step until SetUp ends. The manager is added before
        // its fields are assigned, and it needs them as it is created.
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& overlay = Create("Tutorial");
        group = &overlay.AddComponent<engine::CanvasGroup>();
        gestures = &overlay.AddComponent<engine::Animator>();
        gestures->controller =
            &Controller("Gestures", {"swipeUp", "swipeRight", "tapTap", "hold", "holdOrTap"});
        hintText = &Create("Hint", &overlay.transform()).AddComponent<engine::TextLabel>();
        engine::SceneObject& message = Create("Message", &overlay.transform());
        messages = &message.AddComponent<engine::Animator>();
        messages->controller = &Controller("Messages", {"showMessage", "hideMessage"});
        // One object serves as the message background and holds its text, so deactivating it hides
        // both.
        box = &Create("Box", &message.transform());
        messageText = &box->AddComponent<engine::TextLabel>();
        manager = &overlay.AddComponent<game::TutorialManager>();
        manager->gesturesAnimator = gestures;
        manager->customMessageAnimator = messages;
        manager->gesturesText = hintText;
        manager->messageText = messageText;
        manager->gesturesGroup = group;
        manager->customMessageParentBG = box;
    }
    void TearDown() override {
        // The callback points at this fixture, so it must not stay registered after the test.
        game::PresentationEvents::tutorialHint().RemoveListener(hintListener);
        DataBankTest::TearDown();
    }

    // A state machine with one state per trigger, named after it, entered from any state.
    engine::AnimatorController& Controller(const std::string& name,
                                           const std::vector<std::string>& triggers) {
        return MakeAsset<engine::AnimatorController>(name, [&](engine::AnimatorController& c) {
            // Idle comes first and no transition leads to it, so a machine still there has taken
            // no trigger.
            c.states = {{.name = "Idle"}};
            for (const std::string& t : triggers) {
                c.parameters.push_back({.name = t});
                c.states.push_back({.name = t});
                // For "hold" the loop adds a parameter, a state and a transition to it, so the
                // current state's name tells which trigger was taken last.
                c.transitions.push_back(
                    {.fromAnyState = true, .to = t, .conditions = {{.parameter = t}}});
            }
        });
    }
    float Alpha() const { return group->alpha(); }
    std::string HintState() const { return gestures->GetCurrentStateInfo().name; }
    std::string MessageState() const { return messages->GetCurrentStateInfo().name; }
};

}  // namespace testing_support
