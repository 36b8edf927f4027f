/*
 * Turns the rows of a balance run into figures a designer can read: a CSV, six charts and a text
 * summary. WriteBalanceReport drives it, taking the charts from BalanceCharts and the text from
 * BalanceSummary and writing each as one file. Both work straight from the LevelTable, through
 * helpers that group its rows either by level, across players, or by player, across levels. The
 * helpers hold pointers into the table's rows, so the table must stay unchanged while they work.
 */
#include "app/balance/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "engine/math/Quantile.h"

namespace app {

namespace {

// Marks a level without rows, where 0 would read as a real mean of no collectibles.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Each player's rows in level order.
std::map<int, std::vector<const LevelRow*>> ByPlayer(const LevelTable& table) {
    // The rows may come in any order; the callers below need each player's levels rising, as they
    // carry a running set or a running maximum from row to row.
    std::map<int, std::vector<const LevelRow*>> players;
    for (const LevelRow& row : table.rows()) players[row.player].push_back(&row);
    for (auto& [player, rows] : players)
        std::sort(rows.begin(), rows.end(),
                  [](const LevelRow* a, const LevelRow* b) { return a->level < b->level; });
    return players;
}

// The median and the 10%..90% band of `figure` over the players at each level.
SvgChart::Series Spread(const LevelTable& table, const std::string& name,
                        const std::function<double(const LevelRow&)>& figure, bool band) {
    SvgChart::Series s;
    s.name = name;
    for (int level = 1; level <= table.levels(); ++level) {
        std::vector<double> values;
        for (const LevelRow* row : table.AtLevel(level)) values.push_back(figure(*row));
        // A level without rows gets no point at all, so x, y and, with a band, low and high keep
        // the same length and line up by index.
        if (values.empty()) continue;
        s.x.push_back(level);
        s.y.push_back(engine::Quantile(values, 0.5));
        if (band) {
            s.low.push_back(engine::Quantile(values, 0.1));
            s.high.push_back(engine::Quantile(values, 0.9));
        }
    }
    return s;
}

// Per player, the distinct collectibles drawn by each level; the mean over players by level.
std::vector<double> DistinctCollectibles(const LevelTable& table) {
    // Index 0 stands for level 1. The table's levels() must be no less than the highest level in
    // its rows, since it sizes both vectors.
    std::vector<double> sum(static_cast<size_t>(table.levels()), 0.0);
    std::vector<int> count(sum.size(), 0);
    for (const auto& [player, rows] : ByPlayer(table)) {
        std::set<std::string> drawn;
        for (const LevelRow* row : rows) {
            // Added before the count is taken, so a level includes its own draw: A, A, B over
            // levels 1 to 3 counts 1, 1, 2. A level without a collectible repeats the count before
            // it.
            if (!row->collectible.empty()) drawn.insert(row->collectible);
            if (row->level < 1) continue;
            const size_t at = static_cast<size_t>(row->level - 1);
            sum[at] += static_cast<double>(drawn.size());
            ++count[at];
        }
    }
    // Divides by the players who have a row at that level, not by all players, so a run that ended
    // early does not pull later means down.
    for (size_t i = 0; i < sum.size(); ++i) sum[i] = count[i] ? sum[i] / count[i] : kNone;
    return sum;
}

// For the upgrade in column `column`: per upgrade level (from 1), the median over the players who
// reached it of the run level at which they first did.
std::vector<double> FirstReached(const LevelTable& table, size_t column) {
    std::vector<std::vector<double>> reachedAt;
    for (const auto& [player, rows] : ByPlayer(table)) {
        int highest = 0;
        for (const LevelRow* row : rows) {
            // A row too short to have this column counts as upgrade level 0, which records
            // nothing.
            const int level = column < row->upgradeLevels.size() ? row->upgradeLevels[column] : 0;
            // Records every upgrade level passed since the highest so far, so a jump counts for
            // each step. Levels 0, 2, 2, 3 at run levels 1 to 4 record run level 2 for upgrade
            // levels 1 and 2, and run level 4 for upgrade level 3. A later drop records nothing,
            // as `highest` never falls.
            for (; highest < level; ++highest) {
                // One new slot is enough: `highest` climbs by one at a time, so every slot below
                // it exists already. Each slot gets a value at once, so no median below is taken
                // of an empty list.
                if (reachedAt.size() <= static_cast<size_t>(highest)) reachedAt.emplace_back();
                reachedAt[static_cast<size_t>(highest)].push_back(row->level);
            }
        }
    }
    std::vector<double> medians;
    for (const std::vector<double>& at : reachedAt) medians.push_back(engine::Quantile(at, 0.5));
    return medians;
}

// Whole numbers print without decimals and the rest with one: 12 gives "12", 12.34 gives "12.3".
// NaN fails the comparison and goes through the second format.
std::string Figure(double v) {
    char buffer[48];
    if (std::abs(v - std::round(v)) < 1e-9)
        std::snprintf(buffer, sizeof buffer, "%.0f", v);
    else
        std::snprintf(buffer, sizeof buffer, "%.1f", v);
    return buffer;
}

}  // namespace

std::vector<NamedChart> BalanceCharts(const LevelTable& table) {
    std::vector<NamedChart> charts;
    const auto money = [](const LevelRow& r) { return static_cast<double>(r.money); };
    const auto value = [](const LevelRow& r) { return static_cast<double>(r.finalValue); };
    const auto stage = [](const LevelRow& r) { return static_cast<double>(r.stage); };
    const auto seconds = [](const LevelRow& r) { return r.gameSeconds; };

    SvgChart moneyChart("Money after each level", "level", "money");
    moneyChart.Add(Spread(table, "median (band: 10-90%)", money, true));
    charts.push_back({"money.svg", std::move(moneyChart)});

    SvgChart valueChart("Final value per level", "level", "final value");
    valueChart.Add(Spread(table, "median (band: 10-90%)", value, true));
    charts.push_back({"value.svg", std::move(valueChart)});

    SvgChart stageChart("Dog stage reached per level", "level", "stage index");
    stageChart.Add(Spread(table, "median (band: 10-90%)", stage, true));
    charts.push_back({"stage.svg", std::move(stageChart)});

    SvgChart upgrades("Level at which each upgrade level is first reached (median)",
                      "upgrade level", "level");
    for (size_t k = 0; k < table.upgradeKeys().size(); ++k) {
        // k picks both the name and the column in upgradeLevels, so the keys must be in the order
        // the rows were filled in. An upgrade no player reached still gets its series, with no
        // points.
        SvgChart::Series s;
        s.name = table.upgradeKeys()[k];
        s.y = FirstReached(table, k);
        // FirstReached puts upgrade level 1 at index 0, hence u + 1.
        for (size_t u = 0; u < s.y.size(); ++u) s.x.push_back(static_cast<double>(u + 1));
        upgrades.Add(std::move(s));
    }
    charts.push_back({"upgrades.svg", std::move(upgrades)});

    SvgChart collectibles("Distinct collectibles drawn by each level (mean)", "level",
                          "collectibles");
    SvgChart::Series drawn;
    drawn.name = "mean over players";
    drawn.y = DistinctCollectibles(table);
    for (size_t i = 0; i < drawn.y.size(); ++i) drawn.x.push_back(static_cast<double>(i + 1));
    collectibles.Add(std::move(drawn));
    charts.push_back({"collectibles.svg", std::move(collectibles)});

    SvgChart time("Game time per level (median)", "level", "game seconds");
    time.Add(Spread(table, "median", seconds, false));
    charts.push_back({"time.svg", std::move(time)});
    return charts;
}

std::string BalanceSummary(const LevelTable& table, const BalanceFacts& facts) {
    std::string text;
    const auto line = [&](const std::string& name, const std::string& value) {
        text += name + ": " + value + "\n";
    };
    line("players", std::to_string(facts.players));
    line("levels", std::to_string(facts.levels));
    line("skill", facts.skill);
    // The seeds run on by one per player: first seed 1 with 10 players gives "1 to 10". The max
    // keeps the last seed from falling below the first when there are no players.
    line("seeds", std::to_string(facts.firstSeed) + " to " +
                      std::to_string(facts.firstSeed +
                                     static_cast<uint64_t>(std::max(facts.players, 1) - 1)));
    char wall[32];
    std::snprintf(wall, sizeof wall, "%.2f", facts.wallSeconds);
    line("wall seconds", wall);
    // The "at level" figures below use only the rows of this last level. PlayBalance leaves a
    // failed player's rows out of the table, so such a player shows up only in the failure lines
    // at the end.
    const int last = table.levels();
    std::vector<double> money, lastValue, allValues;
    for (const LevelRow* row : table.AtLevel(last)) {
        money.push_back(static_cast<double>(row->money));
        lastValue.push_back(static_cast<double>(row->finalValue));
    }
    for (const LevelRow& row : table.rows())
        allValues.push_back(static_cast<double>(row.finalValue));
    const std::string at = "level " + std::to_string(last);
    line("median money at " + at, Figure(engine::Quantile(money, 0.5)) +
                                      " (10%: " + Figure(engine::Quantile(money, 0.1)) +
                                      ", 90%: " + Figure(engine::Quantile(money, 0.9)) + ")");
    line("median final value at " + at, Figure(engine::Quantile(lastValue, 0.5)));
    line("median final value over all levels", Figure(engine::Quantile(allValues, 0.5)));
    std::string upgrades;
    for (size_t k = 0; k < table.upgradeKeys().size(); ++k) {
        // A row without this column is left out of the median here, unlike in FirstReached, where
        // it counts as level 0.
        std::vector<double> levels;
        for (const LevelRow* row : table.AtLevel(last))
            if (k < row->upgradeLevels.size()) levels.push_back(row->upgradeLevels[k]);
        if (!upgrades.empty()) upgrades += ", ";
        upgrades += table.upgradeKeys()[k] + " " + Figure(engine::Quantile(levels, 0.5));
    }
    line("upgrade levels reached by " + at + " (median)", upgrades.empty() ? "none" : upgrades);
    const std::vector<double> drawn = DistinctCollectibles(table);
    std::set<std::string> everDrawn;
    for (const LevelRow& row : table.rows())
        if (!row.collectible.empty()) everDrawn.insert(row.collectible);
    // Rounded to a tenth first so that Figure sees a whole number where one would be shown: a mean
    // of 6.98 becomes 7 and prints "7" rather than "7.0".
    line("distinct collectibles drawn by " + at + " (mean)",
         drawn.empty() ? "0" : Figure(std::round(drawn.back() * 10) / 10));
    line("distinct collectibles drawn by any player", std::to_string(everDrawn.size()));
    int failedLevels = 0;
    for (const LevelRow& row : table.rows()) failedLevels += row.result == "fail" ? 1 : 0;
    line("failed levels",
         std::to_string(failedLevels) + " of " + std::to_string(table.rows().size()));
    line("failed players", std::to_string(facts.failures.size()));
    for (const std::string& failure : facts.failures) text += "  " + failure + "\n";
    return text;
}

// Stops at the first file that fails and leaves those already written in place. `error` may be
// null when the caller wants only the result.
bool WriteBalanceReport(const std::string& dir, const LevelTable& table, const BalanceFacts& facts,
                        std::string* error) {
    namespace fs = std::filesystem;
    // With an error code the call reports failure here instead of throwing, and a folder that
    // already exists is no error.
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        if (error) *error = "cannot create " + dir + ": " + ec.message();
        return false;
    }
    const auto write = [&](const std::string& name, const std::string& text) {
        const std::string path = (fs::path(dir) / name).string();
        // Binary keeps the line ends as they were built on every platform; trunc replaces the file
        // of an earlier run in the same folder.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closed before the check because closing flushes the buffer: a full disk may show only
        // now. A failed open also leaves the stream bad, so one test covers all three steps.
        out.close();
        if (!out && error) *error = "cannot write " + path;
        return static_cast<bool>(out);
    };
    if (!write("levels.csv", table.Csv())) return false;
    for (const NamedChart& c : BalanceCharts(table))
        if (!write(c.file, c.chart.Svg())) return false;
    return write("summary.txt", BalanceSummary(table, facts));
}

}  // namespace app
