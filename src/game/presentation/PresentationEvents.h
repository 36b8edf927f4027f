// PresentationEvents: the time effects, tutorial hints, button clicks and pauses as they happen,
// for whoever follows the game from outside the scene (the headless bot's log, the game's
// sounds). Process-wide like RunEvents: a listener added once hears every level, and whoever adds
// one removes it again before it goes.
//
//   slowMotion    MyTimeManager started a slow motion (not for a freeze frame)
//   freezeFrame   MyTimeManager started a freeze frame (an ignored one is not announced)
//   tutorialHint  TutorialManager began fading a gesture hint in or out (after any delay)
//   buttonPressed a ButtonHolding was clicked (before its onClickEvent); a press handed over to
//                 a scroll list, or refused by the block after a release, brings none
//   paused        PauseScreen paused the game (true) or let it run again (false: a tap on the
//                 overlay, Resume, or the scene going while paused)
//
// Announcing costs no allocation: payloads are small values handed by reference.
#pragma once

#include "engine/core/ActionList.h"
#include "game/presentation/TutorialPhases.h"

namespace game {

class PresentationEvents {
public:
    PresentationEvents() = delete;

    struct SlowMotion {
        enum class Kind { In, Out, InOut };
        Kind kind = Kind::In;
        // The time scale eased to: the slowed one for In and InOut, 1 for Out.
        float target = 1;
    };
    struct FreezeFrame {
        float target = 0;
        // Seconds of real time.
        float duration = 0;
    };
    struct TutorialHint {
        TutorialPhases phase = TutorialPhases::SWIPE_UP;
        bool shown = false;
    };

    [[nodiscard]] static engine::ActionList<const SlowMotion&>& slowMotion();
    [[nodiscard]] static engine::ActionList<const FreezeFrame&>& freezeFrame();
    [[nodiscard]] static engine::ActionList<const TutorialHint&>& tutorialHint();
    [[nodiscard]] static engine::ActionList<>& buttonPressed();
    [[nodiscard]] static engine::ActionList<bool>& paused();
};

// "In", "Out", "InOut".
[[nodiscard]] const char* ToString(PresentationEvents::SlowMotion::Kind kind);
// "SWIPE_UP", "SWIPE_RIGHT", "TAP_TAP", "HOLD", "HOLD_OR_TAP" (any other value: "SWIPE_UP", as
// the overlay plays it).
[[nodiscard]] const char* ToString(TutorialPhases phase);

}  // namespace game
