// Which autoplay frames are steady ones: every frame but those that build a level or move its
// flow on (a scene loaded, a runner put on its track, a state entered, the track's end reached)
// and the kSettlingFrames after each, and the ending's frames, from the walk to the ending point
// on (the ending instantiates its stage, bursts particles and waits in a routine: flow, not race).
// A steady frame may take a gate, change the dog's stage and report events; it is the frame whose
// budget is no allocation. What a frame costs is the caller's to count.
#pragma once

#include <utility>

#include "engine/core/ActionList.h"
#include "engine/core/Engine.h"
#include "game/levels/state_machine/FlowEvents.h"
#include "game/run/RunEvents.h"

namespace app {

class SteadyFrames {
public:
    // Frames after the one that built a level that still count as its start.
    static constexpr int kSettlingFrames = 2;

    // Listens to `engine`'s scene loads and the game's moments from now until it goes.
    explicit SteadyFrames(engine::Engine& engine);
    SteadyFrames(const SteadyFrames&) = delete;
    SteadyFrames& operator=(const SteadyFrames&) = delete;

    // A new level was started: its ending has not begun.
    void BeginLevel() { ending_ = false; }

    // Runs `frame` (one autoplay frame) and says whether it was a steady one. What was built
    // between frames (a level started or finished) counts as built just before this frame.
    template <class Frame>
    bool Play(Frame&& frame) {
        if (building_) sinceBuilt_ = 0;
        building_ = false;
        std::forward<Frame>(frame)();
        if (building_) sinceBuilt_ = 0;
        return sinceBuilt_++ > kSettlingFrames && !ending_;
    }

private:
    engine::Engine& engine_;
    bool building_ = false;
    bool ending_ = false;
    int sinceBuilt_ = 0;  // frames since the last one that built a level
    engine::Listening<engine::Scene&> loaded_;
    engine::Listening<const game::RunEvents::RunnerPlaced&> placed_;
    engine::Listening<const game::FlowEvents::StateEntered&> entered_;
    engine::Listening<const game::RunEvents::TrackEnded&> ended_;
    engine::Listening<> endingStarted_;
};

}  // namespace app
