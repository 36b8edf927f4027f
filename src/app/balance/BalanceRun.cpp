/*
 * Plays many bot games in parallel, one forked process per player, and gathers their level rows
 * into one table. PlayBalance starts children up to a limit, and each runs PlayBalancePlayer on
 * its own copy of the session and sends its rows as text lines through a pipe. The parent polls
 * the pipes, collects the text until a child closes its end, then checks the exit status and
 * parses the lines. Parent and child share the upgrade keys, listed before the first fork, so both
 * read the columns alike.
 */
#include "app/balance/BalanceRun.h"

#include <poll.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <thread>

#include "app/balance/LevelCollector.h"
#include "app/bot/Autoplay.h"
#include "app/bot/AutoplayEvents.h"
#include "app/session/GameSession.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "game/economy/UpgradeData.h"

namespace app {

namespace {

// The parent's record of one running player. `fd` is the read end of its pipe; `received` gathers
// the text until the end, since a read may stop in the middle of a row.
struct Child {
    int player = 0;
    pid_t pid = -1;
    int fd = -1;
    std::string received;
};

// All of `text` into `fd`, through short writes and interruptions.
bool WriteAll(int fd, const std::string& text) {
    // Counts what the pipe has taken so far: if 65536 of 100000 bytes go in first, the next write
    // starts at 65536. A write of 0 bytes counts as failure, so the loop cannot spin.
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string Describe(int status) {
    if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("was killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    return "ended oddly";
}

// In the child: plays, writes the rows, and leaves without running the parent's exit work.
[[noreturn]] void PlayInChild(GameSession& session, const BalanceSettings& settings, int player,
                              const std::vector<std::string>& keys, int fd) {
    // A hundred players' payouts told line by line would bury their warnings and errors.
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    int code = 0;
    try {
        const std::vector<LevelRow> rows = PlayBalancePlayer(session, settings, player, keys);
        // Holds no rows; it is here for Line, which formats a row for the same keys as the
        // parent's table that parses it.
        const LevelTable table(keys);
        std::string text;
        for (const LevelRow& row : rows) {
            text += table.Line(row);
            text += '\n';
        }
        // Sent only once the whole run is played, so a player that throws midway sends nothing and
        // is reported by its exit code.
        if (!WriteAll(fd, text)) throw std::runtime_error("cannot send the rows to the parent");
    } catch (const std::exception& e) {
        // The reason goes to the stderr shared with the parent; the parent itself learns only the
        // exit code and lists the player as "exited with 1".
        std::fprintf(stderr, "pupline balance: player %d (seed %llu): %s\n", player,
                     static_cast<unsigned long long>(settings.seed + static_cast<uint64_t>(player)),
                     e.what());
        code = 1;
    }
    ::close(fd);
    // _exit does not flush the stdio buffers, so anything still in them would be lost.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(code);
}

}  // namespace

// Each key once, in the order the assets are found. That order becomes the order of the upgrade
// columns in every row.
std::vector<std::string> ContentUpgradeKeys() {
    std::vector<std::string> keys;
    for (const game::UpgradeData* upgrade :
         engine::AssetLibrary::Global().FindAll<game::UpgradeData>())
        if (std::find(keys.begin(), keys.end(), upgrade->upgrade_NAME_STOREKEY) == keys.end())
            keys.push_back(upgrade->upgrade_NAME_STOREKEY);
    return keys;
}

std::vector<LevelRow> PlayBalancePlayer(GameSession& session, const BalanceSettings& settings,
                                        int player, const std::vector<std::string>& upgradeKeys) {
    // As `pupline autoplay` sets up without --save or --analytics: a save in memory and the
    // stand-in kit with its adverts, writing no analytics.
    // Autoplay's frame size, the portrait default: the menu's buttons are tapped where they
    // show on it.
    engine::Screen::SetSize(engine::ScreenState::kDefaultWidth,
                            engine::ScreenState::kDefaultHeight);
    // PlayInChild catches this and turns it into exit code 1, so one player's failure does not end
    // the others.
    if (!session.OpenSave("", "balance") || !session.StartKit({}, "balance"))
        throw std::runtime_error("cannot open the save in memory or start the kit");
    AutoplaySettings play;
    play.levels = settings.levels;
    // Player 0 plays the first seed and each next player one more: seed 100 gives player 3 seed
    // 103. The seed in the failure messages is worked out the same way.
    play.seed = settings.seed + static_cast<uint64_t>(player);
    play.skill = settings.skill;
    AutoplayEvents events(nullptr);
    LevelCollector collector(player, play.seed, upgradeKeys);
    events.SetObserver(&collector);
    Autoplay run(session.engine(), events, play);
    run.WatchKit(session.kit());
    run.Run();
    collector.Finish(events.seconds());
    // The collector is destroyed before `events`, being declared after it, so the pointer is taken
    // back first.
    events.SetObserver(nullptr);
    return collector.rows();
}

BalanceOutcome PlayBalance(GameSession& session, const BalanceSettings& settings) {
    const auto wallStart = std::chrono::steady_clock::now();
    const std::vector<std::string> keys = ContentUpgradeKeys();
    BalanceOutcome outcome{LevelTable(keys), {}, 0};
    // hardware_concurrency may return 0 when the count is unknown, hence at least 1.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // No more jobs than players, and a setting of 0 or less means one per core: 3 players on 8
    // cores run 3 at a time.
    const int jobs =
        std::max(1, std::min(settings.players, settings.jobs > 0 ? settings.jobs : cores));
    // A child's output must not carry what this process had buffered.
    std::fflush(stdout);
    std::fflush(stderr);
    // One slot per player, because children end in any order. Joining the slots by player at the
    // end makes the table's order independent of timing.
    std::vector<std::vector<LevelRow>> rows(static_cast<size_t>(settings.players));
    std::vector<std::string> failures(static_cast<size_t>(settings.players));
    const auto seedOf = [&](int player) { return settings.seed + static_cast<uint64_t>(player); };
    const auto fail = [&](int player, const std::string& why) {
        failures[static_cast<size_t>(player)] = "player " + std::to_string(player) + " (seed " +
                                                std::to_string(seedOf(player)) + "): " + why;
    };
    std::vector<Child> running;
    int next = 0;
    while (next < settings.players || !running.empty()) {
        while (next < settings.players && static_cast<int>(running.size()) < jobs) {
            const int player = next;
            int pipeFds[2];
            pid_t pid = -1;
            std::string cannot;
            if (::pipe(pipeFds) != 0) {
                cannot = std::string("cannot make a pipe: ") + std::strerror(errno);
            } else if ((pid = ::fork()) < 0) {
                cannot = std::string("cannot fork: ") + std::strerror(errno);
                ::close(pipeFds[0]);
                ::close(pipeFds[1]);
            }
            // On the break below `next` has not moved, so the same player is tried again after a
            // pass through the poll.
            if (!cannot.empty()) {
                // Out of files or processes for now: the players still playing make room as
                // they end. With none playing there is no room to wait for.
                if (!running.empty()) break;
                fail(player, cannot);
                ++next;
                continue;
            }
            ++next;
            if (pid == 0) {
                ::close(pipeFds[0]);
                // The other children's pipes are theirs.
                for (const Child& c : running) ::close(c.fd);
                // Never returns, so the child cannot go on into this loop and start players of its
                // own.
                PlayInChild(session, settings, player, keys, pipeFds[1]);
            }
            ::close(pipeFds[1]);
            // The parent has closed its write end by now, before the next fork. The child thus
            // holds the only one, and its exit is what makes read return 0.
            running.push_back({player, pid, pipeFds[0], {}});
        }
        // Happens when the last players could not be started. A poll on no pipes without a timeout
        // would wait forever.
        if (running.empty()) continue;
        // Every pipe read as it fills: a child blocked on a full pipe would never end.
        std::vector<pollfd> fds;
        // Rebuilt on each pass so that fds[i] belongs to running[i] after children have come and
        // gone.
        for (const Child& c : running) fds.push_back({c.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("cannot wait for the players: ") +
                                     std::strerror(errno));
        }
        // Goes from the back because erasing moves only the later entries, which are already
        // handled: dropping 1 of 0, 1, 2 leaves 0 matched with fds[0].
        for (size_t i = running.size(); i-- > 0;) {
            // Any flag counts, not only POLLIN: a child that ends without unread data may raise
            // just POLLHUP.
            if (fds[i].revents == 0) continue;
            Child& c = running[i];
            char buffer[65536];
            // One read per pipe and pass; what does not fit in the buffer makes the next poll
            // return at once.
            const ssize_t n = ::read(c.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                c.received.append(buffer, static_cast<size_t>(n));
                continue;
            }
            // The child closed its end: it is over.
            ::close(c.fd);
            int status = 0;
            // Collects the exit status, without which the ended child would stay as a zombie, and
            // tries again when a signal interrupts the wait.
            while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
            }
            std::vector<LevelRow>& mine = rows[static_cast<size_t>(c.player)];
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                fail(c.player, Describe(status));
            } else {
                std::string error;
                for (const std::string_view line : LevelTable::SplitLines(c.received)) {
                    if (const auto row = outcome.table.Parse(line, &error))
                        mine.push_back(*row);
                    else
                        break;
                }
                // Even a clean exit is checked: each line must parse and there must be one row per
                // level asked for, as the levels are compared across players.
                if (!error.empty())
                    fail(c.player, "sent a row that reads wrong: " + error);
                else if (static_cast<int>(mine.size()) != settings.levels)
                    fail(c.player, "sent " + std::to_string(mine.size()) + " rows for " +
                                       std::to_string(settings.levels) + " levels");
                // A player counts in full or not at all; rows parsed before the fault would
                // otherwise weigh on the early levels only.
                if (!failures[static_cast<size_t>(c.player)].empty()) mine.clear();
            }
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Failures are listed in player order too, whichever child ended first.
    for (int player = 0; player < settings.players; ++player) {
        const size_t p = static_cast<size_t>(player);
        for (LevelRow& row : rows[p]) outcome.table.rows().push_back(std::move(row));
        if (!failures[p].empty()) outcome.failures.push_back(failures[p]);
    }
    outcome.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return outcome;
}

}  // namespace app
