// Plays a balance run: simulated players, each its own autoplay run (the bot's policy at a skill,
// buying upgrades and answering the sell-or-keep screen as autoplay does), into one LevelTable.
//
// The engine and the game keep process-wide state (time, the random source, the data bank, the
// save), so each player plays in a child process forked from this one once the content is
// loaded: it plays exactly as `pupline autoplay --levels N --seed S --skill K` would on a save in
// memory, and sends its rows back through a pipe as CSV lines. At most `jobs` children run at
// once, fewer while the process is out of files or processes (the next waits for one to end);
// their rows are merged in player order. A child that fails (an error, a crash, rows missing) is
// told with its player and seed, and the others' rows are kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/balance/LevelTable.h"
#include "app/bot/GateSteering.h"

namespace app {

class GameSession;

struct BalanceSettings {
    int levels = 1;
    int players = 1;
    uint64_t seed = 1;  // player i plays with seed + i
    Skill skill = Skill::Perfect;
    int jobs = 0;  // 0: the machine's cores
};

struct BalanceOutcome {
    LevelTable table;
    // "player P (seed S): why", in player order.
    std::vector<std::string> failures;
    double wallSeconds = 0;
};

// The store keys of the content's upgrades (the table's upgrade columns), as loaded.
[[nodiscard]] std::vector<std::string> ContentUpgradeKeys();

// Plays one player in this process on `session` (its save and kit not yet opened): the rows of
// its levels. Throws std::runtime_error when the run can't start or fails.
[[nodiscard]] std::vector<LevelRow> PlayBalancePlayer(GameSession& session,
                                                      const BalanceSettings& settings, int player,
                                                      const std::vector<std::string>& upgradeKeys);

// Every player, forked from this process with `session` loaded and nothing played on it.
[[nodiscard]] BalanceOutcome PlayBalance(GameSession& session, const BalanceSettings& settings);

}  // namespace app
