// Balance players forked from this process, as `pupline balance` plays them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/resource.h>

#include <vector>

#include "app/balance/BalanceRun.h"
#include "app/session/SessionFixture.h"

namespace {

class BalanceRunTest : public testing_support::SessionTest {};

// A limit on this process's file numbers that leaves `free` numbers below it unused.
rlim_t LimitLeaving(int free) {
    int fd = 0;
    for (; free > 0; ++fd)
        if (::fcntl(fd, F_GETFD) == -1) --free;
    return static_cast<rlim_t>(fd);
}

// Asked for more players at once than the process has files for, every player still plays: the
// later ones wait for room rather than fail.
TEST_F(BalanceRunTest, PlayersWaitForRoomWhenTheProcessRunsOutOfFiles) {
    session = app::GameSession::Load(PUPLINE_CONTENT_DIR);
    ASSERT_TRUE(session);
    // Room for a few more files than are open now, until the test ends.
    struct TightFileLimit {
        rlimit before{};
        TightFileLimit() {
            ::getrlimit(RLIMIT_NOFILE, &before);
            rlimit tight = before;
            tight.rlim_cur = LimitLeaving(3);
            ::setrlimit(RLIMIT_NOFILE, &tight);
        }
        ~TightFileLimit() { ::setrlimit(RLIMIT_NOFILE, &before); }
    } limit;
    // How many players' pipes fit now (the parent keeps one end of each).
    std::vector<int> held;
    for (int fds[2]; ::pipe(fds) == 0;) {
        ::close(fds[1]);
        held.push_back(fds[0]);
    }
    const int room = static_cast<int>(held.size());
    for (const int fd : held) ::close(fd);
    ASSERT_GE(room, 1);
    ASSERT_LT(room, 8) << "the limit did not bite";

    app::BalanceSettings settings;
    settings.players = room + 2;
    settings.jobs = settings.players;
    const app::BalanceOutcome outcome = app::PlayBalance(*session, settings);
    EXPECT_TRUE(outcome.failures.empty()) << outcome.failures.front();
    ASSERT_EQ(outcome.table.rows().size(), static_cast<size_t>(settings.players));
    for (int player = 0; player < settings.players; ++player)
        EXPECT_EQ(outcome.table.rows()[static_cast<size_t>(player)].player, player);
}

}  // namespace
