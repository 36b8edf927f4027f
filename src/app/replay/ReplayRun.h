// A replay file played back on a content folder, the part that is the same wherever it plays (the
// `pupline replay` command, headless; the browser page): the file read and checked against the
// content, then played on a session with the save and the kit it started with, printing the
// game's lines and, last, the state line.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/bot/AutoplayEvents.h"
#include "app/bot/GameEventLines.h"
#include "app/replay/ReplayFile.h"
#include "app/session/GameSession.h"

namespace app {

// The replay at `path`, read whole and recorded on the content in `contentDir`; nothing, with the
// reason on stderr after "pupline <command>: ", when it can't be read, is not a whole replay or was
// recorded on other content.
[[nodiscard]] std::optional<Replay> LoadReplay(const std::string& path,
                                               const std::string& contentDir, const char* command);

// Plays `replay` on `session` (loaded, with no save yet): the save it started from in memory, its
// kit, then every frame, calling `afterFrame(lines)` after each; prints the "replay" line first and
// the state line last through `events`. False, with the reason on stderr, when the session can't
// take it or the replay goes where the engine can't follow.
bool PlayReplay(GameSession& session, const Replay& replay, const std::string& path,
                const std::string& contentDir, AutoplayEvents& events,
                const std::function<void(GameEventLines&)>& afterFrame, const char* command);

}  // namespace app
