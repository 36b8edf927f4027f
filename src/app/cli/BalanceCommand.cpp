// `pupline balance`: simulated players through the levels, and the table, charts and summary a
// designer reads to see how the economy plays out.
#include <cstdio>
#include <exception>

#include "app/balance/BalanceReport.h"
#include "app/balance/BalanceRun.h"
#include "app/cli/Commands.h"
#include "app/session/GameSession.h"

namespace app {

// Returns 0 only when the report was written and no player failed; every other way out returns 1.
int RunBalance(const Options& options) {
    // Loaded once here; every player's process starts from it.
    auto session = GameSession::Load(options.contentDir);
    if (!session) return 1;
    if (session->engine().buildList().empty()) {
        std::fprintf(stderr, "pupline balance: the content's build list has no scene\n");
        return 1;
    }
    // The options' limits were checked while parsing. A jobs value of 0 passes through as it is
    // and stands for the number of cores.
    BalanceSettings settings;
    settings.levels = options.levels;
    settings.players = options.players;
    settings.seed = options.seed.value_or(1);
    settings.skill = options.skill;
    settings.jobs = options.jobs;
    // Declared outside the try block because the report and the summary line below still read it.
    BalanceOutcome outcome;
    try {
        outcome = PlayBalance(*session, settings);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pupline balance: %s\n", e.what());
        return 1;
    }
    // The failures go into the facts too, so a run in which some players failed still gets its
    // report before the exit status tells of them.
    BalanceFacts facts;
    facts.players = settings.players;
    facts.levels = settings.levels;
    facts.skill = SkillName(settings.skill);
    facts.firstSeed = settings.seed;
    facts.wallSeconds = outcome.wallSeconds;
    facts.failures = outcome.failures;
    std::string error;
    if (!WriteBalanceReport(options.balanceOut, outcome.table, facts, &error)) {
        std::fprintf(stderr, "pupline balance: %s\n", error.c_str());
        return 1;
    }
    // Failures go to stderr, one line each, which keeps stdout to the single summary line printed
    // next.
    for (const std::string& failure : outcome.failures)
        std::fprintf(stderr, "pupline balance: failed: %s\n", failure.c_str());
    std::printf(
        "balance: %d player(s) x %d level(s), skill %s, in %.2f s: %s/levels.csv, "
        "%s/summary.txt and the charts\n",
        settings.players, settings.levels, facts.skill.c_str(), outcome.wallSeconds,
        options.balanceOut.c_str(), options.balanceOut.c_str());
    return outcome.failures.empty() ? 0 : 1;
}

}  // namespace app
