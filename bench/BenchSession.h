// The game as `pupline autoplay` opens it, for benchmarks, and its content with the levels made
// longer, so a frame's growth with the length of a level shows.
#pragma once

#include <filesystem>
#include <memory>

#include "app/session/GameSession.h"
#include "engine/core/Engine.h"

namespace bench {

// A content folder whose levels lay their track pieces and gate rows out `times` over: a copy of
// the game's content in a temporary folder, written once per process and removed at its exit.
// The authored folder itself for 1.
const std::filesystem::path& ContentWithLevelsTimes(int times);

// A session on the content at `times` (see above) opened as the autoplay command opens it: loaded
// into an emptied global library and data bank, a 540 x 960 screen, a save in memory and the
// stand-in publisher kit (writing no analytics file). Throws when the content does not load.
std::unique_ptr<app::GameSession> OpenAutoplaySession(int times);
// Closes a session OpenAutoplaySession opened: the session goes, then what it loaded into the
// global library, so the next one starts from nothing. `session` is empty after.
void CloseAutoplaySession(std::unique_ptr<app::GameSession>& session);

// Starts the race of the booted game as a player does: waits for the menu's Play button, taps
// it, and steps `frame`-long frames until the runner may move. Throws when it never does.
void StartRaceFromMenu(engine::Engine& engine, float frame);

}  // namespace bench
