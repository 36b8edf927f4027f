// Plays a replay (ReplayFile.h) back on an engine that holds the content it was recorded on, with
// the save and the kit it started with already in place (the replay command sets them up): the
// recorded screen and seed, the boot, then every frame's items fed as they were recorded, the
// pointer events into the engine's input, and the frame stepped with its recorded dt. The game's
// moments come out through the GameEventLines given, as they did in the run.
#pragma once

#include <functional>

#include "app/bot/GameEventLines.h"
#include "app/replay/ReplayFile.h"
#include "engine/core/Engine.h"

namespace app {

class ReplayPlayer {
public:
    // `engine`, `replay` and `lines` must outlive the player.
    ReplayPlayer(engine::Engine& engine, const Replay& replay, GameEventLines& lines);

    // The screen set, the seed drawn from, and the build list's first scene booted.
    void Boot();
    // Plays every frame, calling `afterFrame` after each one's step. Throws std::runtime_error
    // ("line N: ...") for an item the engine can't take (a build index beyond its list).
    void Play(const std::function<void()>& afterFrame);

private:
    void Apply(const ReplayItem& item);

    engine::Engine& engine_;
    const Replay& replay_;
    GameEventLines& lines_;
};

}  // namespace app
