// What a balance run leaves for a designer in its folder: levels.csv (LevelTable), the charts
// (money.svg, value.svg, stage.svg, upgrades.svg, collectibles.svg, time.svg) and summary.txt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/balance/LevelTable.h"
#include "app/balance/SvgChart.h"

namespace app {

struct BalanceFacts {
    int players = 0;
    int levels = 0;
    std::string skill;
    uint64_t firstSeed = 1;
    double wallSeconds = 0;
    // Players whose run failed, each as "player P (seed S): why".
    std::vector<std::string> failures;
};

// The charts by file name, from the table's rows.
struct NamedChart {
    std::string file;
    SvgChart chart;
};
[[nodiscard]] std::vector<NamedChart> BalanceCharts(const LevelTable& table);

// summary.txt's text.
[[nodiscard]] std::string BalanceSummary(const LevelTable& table, const BalanceFacts& facts);

// Writes levels.csv, the charts and summary.txt into `dir` (created when missing). False with the
// reason in `error` when something can't be written.
bool WriteBalanceReport(const std::string& dir, const LevelTable& table, const BalanceFacts& facts,
                        std::string* error);

}  // namespace app
