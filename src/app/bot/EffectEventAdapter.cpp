/*
 * Counts slow motions, freeze frames, tutorial hints and pauses as the game signals them, and
 * reports each with the current level. BeginLevel zeroes the counts, so they describe one level
 * and must be read before the next begins.
 */
#include "app/bot/EffectEventAdapter.h"

namespace app {

using game::PresentationEvents;

EffectEventAdapter::EffectEventAdapter(AutoplayEvents& events) : events_(events) {
    slow_.Listen(PresentationEvents::slowMotion(), [this](const PresentationEvents::SlowMotion& s) {
        ++slowMotions_;
        events_.Report("slow_motion",
                       {{"level", level_}, {"kind", game::ToString(s.kind)}, {"target", s.target}});
    });
    freeze_.Listen(
        PresentationEvents::freezeFrame(), [this](const PresentationEvents::FreezeFrame& f) {
            ++freezeFrames_;
            events_.Report("freeze_frame",
                           {{"level", level_}, {"target", f.target}, {"duration", f.duration}});
        });
    hint_.Listen(
        PresentationEvents::tutorialHint(), [this](const PresentationEvents::TutorialHint& h) {
            // The conditional picks which counter to raise. The same flag is passed as the
            // screenshot request, so a hint being hidden asks for no picture.
            ++(h.shown ? hintsShown_ : hintsHidden_);
            events_.Report(
                "tutorial_hint",
                {{"level", level_}, {"phase", game::ToString(h.phase)}, {"shown", h.shown}},
                h.shown);
        });
    paused_.Listen(PresentationEvents::paused(), [this](bool paused) {
        // Resuming is reported but not counted, so a pause and its resume add one.
        if (paused) ++pauses_;
        events_.Report(paused ? "paused" : "resumed", {{"level", level_}});
    });
}

void EffectEventAdapter::BeginLevel(int level) {
    level_ = level;
    slowMotions_ = freezeFrames_ = hintsShown_ = hintsHidden_ = pauses_ = 0;
}

}  // namespace app
