#include "app/bot/EffectEventAdapter.h"

namespace app {

using game::PresentationEvents;

EffectEventAdapter::EffectEventAdapter(AutoplayEvents& events) : events_(events) {
    slow_ = PresentationEvents::slowMotion().AddListener(
        [this](const PresentationEvents::SlowMotion& s) {
            ++slowMotions_;
            events_.Report(
                "slow_motion",
                {{"level", level_}, {"kind", game::ToString(s.kind)}, {"target", s.target}});
        });
    freeze_ = PresentationEvents::freezeFrame().AddListener(
        [this](const PresentationEvents::FreezeFrame& f) {
            ++freezeFrames_;
            events_.Report("freeze_frame",
                           {{"level", level_}, {"target", f.target}, {"duration", f.duration}});
        });
    hint_ = PresentationEvents::tutorialHint().AddListener(
        [this](const PresentationEvents::TutorialHint& h) {
            ++(h.shown ? hintsShown_ : hintsHidden_);
            events_.Report(
                "tutorial_hint",
                {{"level", level_}, {"phase", game::ToString(h.phase)}, {"shown", h.shown}},
                h.shown);
        });
}

EffectEventAdapter::~EffectEventAdapter() {
    PresentationEvents::slowMotion().RemoveListener(slow_);
    PresentationEvents::freezeFrame().RemoveListener(freeze_);
    PresentationEvents::tutorialHint().RemoveListener(hint_);
}

void EffectEventAdapter::BeginLevel(int level) {
    level_ = level;
    slowMotions_ = freezeFrames_ = hintsShown_ = hintsHidden_ = 0;
}

}  // namespace app
