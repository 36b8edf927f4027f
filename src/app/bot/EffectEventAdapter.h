// Turns the game's time effects and tutorial hints (game::PresentationEvents) into AutoplayEvents
// lines. It subscribes once, when made, and unsubscribes when it goes. It reports:
//
//   slow_motion    a slow motion started: its kind ("In", "Out", "InOut") and target scale
//   freeze_frame   a freeze frame started: its scale and length in real seconds
//   tutorial_hint  a gesture hint began to show or hide: its phase ("HOLD", ...) and which
//   paused         the game paused (the application lost focus)
//   resumed        the player continued it
//
// A hint shown is marked worth a screenshot.
#pragma once

#include "app/bot/AutoplayEvents.h"
#include "engine/core/ActionList.h"
#include "game/presentation/PresentationEvents.h"

namespace app {

class EffectEventAdapter {
public:
    explicit EffectEventAdapter(AutoplayEvents& events);
    EffectEventAdapter(const EffectEventAdapter&) = delete;
    EffectEventAdapter& operator=(const EffectEventAdapter&) = delete;

    // A level is about to be loaded (numbered from 1 in this run): the counts reset.
    void BeginLevel(int level);

    // Since BeginLevel.
    [[nodiscard]] int slowMotions() const { return slowMotions_; }
    [[nodiscard]] int freezeFrames() const { return freezeFrames_; }
    [[nodiscard]] int hintsShown() const { return hintsShown_; }
    [[nodiscard]] int hintsHidden() const { return hintsHidden_; }
    [[nodiscard]] int pauses() const { return pauses_; }

private:
    AutoplayEvents& events_;
    int level_ = 0;
    int slowMotions_ = 0, freezeFrames_ = 0, hintsShown_ = 0, hintsHidden_ = 0, pauses_ = 0;
    engine::Listening<const game::PresentationEvents::SlowMotion&> slow_;
    engine::Listening<const game::PresentationEvents::FreezeFrame&> freeze_;
    engine::Listening<const game::PresentationEvents::TutorialHint&> hint_;
    engine::Listening<bool> paused_;
};

}  // namespace app
