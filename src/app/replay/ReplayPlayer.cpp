/*
 * Walks a recorded run in file order: items between steps change the engine or queue input, and a
 * step item then runs its frames, so a change is in place for the first frame after it. Boot has
 * to come before Play, because it sets the screen, safe area and seed that the first scene starts
 * from. Both work on the caller's engine.
 */
#include "app/replay/ReplayPlayer.h"

#include <stdexcept>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"

namespace app {

ReplayPlayer::ReplayPlayer(engine::Engine& engine, const Replay& replay, GameEventLines& lines)
    : engine_(engine), replay_(replay), lines_(lines) {}

void ReplayPlayer::Boot() {
    const ReplayHeader& h = replay_.header;
    engine_.screen().width = h.width;
    engine_.screen().height = h.height;
    // A safe area the run had from its start is written before its first step; the game had
    // it from the boot on.
    for (const ReplayItem& item : replay_.items) {
        // Stops at the first step, since later safe areas belong to later frames. Play applies
        // these early ones again, with the same values.
        if (item.kind == ReplayItem::Kind::Step) break;
        if (item.kind == ReplayItem::Kind::SafeArea) engine::Screen::SetSafeArea(item.safeArea);
    }
    // Seeded before the boot, so that numbers drawn while booting already come from the recorded
    // seed.
    engine::Random::InitState(h.seed);
    lines_.Boot(engine_);
}

void ReplayPlayer::Apply(const ReplayItem& item) {
    using K = ReplayItem::Kind;
    switch (item.kind) {
        case K::Pointer:
            engine::Input::Simulate().Queue(item.pointer);
            return;
        case K::Size:
            engine_.screen().width = item.width;
            engine_.screen().height = item.height;
            return;
        case K::SafeArea:
            engine::Screen::SetSafeArea(item.safeArea);
            return;
        case K::Focus:
            engine_.SetFocused(item.focused);
            return;
        case K::LevelEnd:
            lines_.game().EndLevel(item.reason);
            return;
        case K::Load: {
            const size_t scenes = engine_.buildList().size();
            // The cast turns a negative index into a huge one, so one test covers both ends: with
            // 3 scenes, 0 to 2 load, while 3 and -1 throw.
            if (static_cast<size_t>(item.scene) >= scenes)
                throw std::runtime_error(
                    "line " + std::to_string(item.line) + ": load " + std::to_string(item.scene) +
                    ": the content's build list has " + std::to_string(scenes) + " scene(s)");
            engine_.LoadScene(item.scene);
            return;
        }
        case K::Step:
            return;
    }
}

void ReplayPlayer::Play(const std::function<void()>& afterFrame) {
    for (const ReplayItem& item : replay_.items) {
        if (item.kind != ReplayItem::Kind::Step) {
            Apply(item);
            continue;
        }
        // `x120` runs this 120 times with the same dt, and `afterFrame` may be empty.
        for (uint64_t i = 0; i < item.count; ++i) {
            engine_.Step(item.dt);
            lines_.AfterFrame();
            if (afterFrame) afterFrame();
        }
    }
}

}  // namespace app
