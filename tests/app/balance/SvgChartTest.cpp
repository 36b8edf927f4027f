// The hand-written SVG charts and the balance report drawn from a small table of numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/balance/BalanceReport.h"
#include "app/balance/SvgChart.h"

namespace {

using app::LevelRow;
using app::LevelTable;
using app::SvgChart;

// Checks the SVG text a chart produces and the figures the balance report puts into its charts and
// summary. Chart tests count elements in the text with Count instead of comparing whole files, so
// layout may change freely. Report tests build on SmallTable, whose few numbers allow each median
// and quantile to be worked out by hand, and read the chart series directly rather than through
// the drawing.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(SvgChart, TicksFallOnRoundSteps) {
    struct Case {
        double low, high;
        std::vector<double> ticks;
    };
    // The 6 passed to Ticks is a target, not a fixed count. Ticks are multiples of a round step
    // that lie inside the range: 1 to 50 starts at 10, 0 to 45000 stops at 40000, and -30 to 30
    // gets seven.
    const std::vector<Case> cases = {
        {0, 10, {0, 2, 4, 6, 8, 10}},
        {1, 50, {10, 20, 30, 40, 50}},
        {0, 1, {0, 0.2, 0.4, 0.6, 0.8, 1}},
        {-30, 30, {-30, -20, -10, 0, 10, 20, 30}},
        {0, 45000, {0, 10000, 20000, 30000, 40000}},
    };
    for (const Case& c : cases) {
        const std::vector<double> ticks = SvgChart::Ticks(c.low, c.high, 6);
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.low << ".." << c.high;
        // Steps such as 0.2 have no exact binary form, so the ticks are compared with a tolerance.
        for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9);
    }
}

TEST(SvgChart, TickLabelsShortenLargeNumbers) {
    EXPECT_EQ(SvgChart::TickLabel(0), "0");
    EXPECT_EQ(SvgChart::TickLabel(2.5), "2.5");
    EXPECT_EQ(SvgChart::TickLabel(5000), "5000");
    EXPECT_EQ(SvgChart::TickLabel(20000), "20k");
    EXPECT_EQ(SvgChart::TickLabel(3500000), "3.5M");
}

TEST(SvgChart, DrawsTitleLinesBandsAndLegend) {
    SvgChart chart("Money <after> levels", "level", "money");
    const double gap = std::numeric_limits<double>::quiet_NaN();
    // The values are name, x, y, low and high. Only y has a gap, so the band still has all four of
    // its points.
    chart.Add(
        {"median & spread", {1, 2, 3, 4}, {10, 20, gap, 40}, {5, 15, 25, 35}, {15, 25, 35, 45}});
    // Empty low and high mean that the series has no band.
    chart.Add({"other", {1, 2}, {1, 2}, {}, {}});
    const std::string svg = chart.Svg();
    EXPECT_TRUE(svg.starts_with("<svg "));
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    EXPECT_NE(svg.find("Money &lt;after&gt; levels"), std::string::npos);
    EXPECT_NE(svg.find("median &amp; spread"), std::string::npos);
    // The gap splits the first line in two; the second is one; one band.
    EXPECT_EQ(Count(svg, "<polyline"), 3);
    EXPECT_EQ(Count(svg, "fill-opacity"), 1);
    // One circle for each point with a value: three in the first series, where the gap draws none,
    // and two in the second.
    EXPECT_EQ(Count(svg, "<circle"), 5);
}

TEST(SvgChart, AnEmptyChartStillHasAxes) {
    const std::string svg = SvgChart("Nothing yet", "x", "y").Svg();
    EXPECT_TRUE(svg.starts_with("<svg "));
    EXPECT_NE(svg.find("<path"), std::string::npos);
    EXPECT_EQ(Count(svg, "<polyline"), 0);
}

// Two players, three levels, one upgrade: figures small enough to follow by hand.
LevelTable SmallTable() {
    LevelTable table({"Upgrade_A"});
    // Indexed by player, then by level minus one, as are the two tables below.
    const int money[2][3] = {{100, 300, 600}, {200, 500, 1000}};
    const int upgrade[2][3] = {{0, 1, 2}, {1, 1, 3}};
    const char* drawn[2][3] = {{"a", "a", "b"}, {"a", "b", "c"}};
    for (int p = 0; p < 2; ++p)
        for (int l = 0; l < 3; ++l) {
            LevelRow row;
            row.player = p;
            row.seed = static_cast<uint64_t>(p + 1);
            row.level = l + 1;
            row.money = money[p][l];
            // The same for both players, so the median at level 3 is plainly 30.
            row.finalValue = 10 * (l + 1);
            row.stage = l;
            row.upgradeLevels = {upgrade[p][l]};
            row.collectible = drawn[p][l];
            row.gameSeconds = 30 + p;
            // The only failed level is player 1's level 2, which the summary reports as 1 of 6.
            row.result = p == 1 && l == 1 ? "fail" : "win";
            table.rows().push_back(row);
        }
    return table;
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << i;
}

// Returns a reference into charts, so the caller must keep the list alive while using the series.
// A missing file or a chart without series throws, which ends the test as a failure.
const SvgChart::Series& OnlySeries(const std::vector<app::NamedChart>& charts,
                                   const std::string& file) {
    for (const app::NamedChart& c : charts)
        if (c.file == file) return c.chart.series().at(0);
    throw std::runtime_error("no chart " + file);
}

TEST(BalanceReport, ChartsCarryTheMediansBandsAndFirstReachedLevels) {
    const std::vector<app::NamedChart> charts = app::BalanceCharts(SmallTable());
    std::vector<std::string> files;
    for (const app::NamedChart& c : charts) files.push_back(c.file);
    EXPECT_EQ(files, (std::vector<std::string>{"money.svg", "value.svg", "stage.svg",
                                               "upgrades.svg", "collectibles.svg", "time.svg"}));
    const SvgChart::Series& money = OnlySeries(charts, "money.svg");
    EXPECT_EQ(money.x, (std::vector<double>{1, 2, 3}));
    ExpectNear(money.y, {150, 400, 800});
    // The band runs from the 10% to the 90% quantile, interpolated between the two players: at
    // level 1 that is 100 + 0.1 * 100 = 110 and 100 + 0.9 * 100 = 190.
    ExpectNear(money.low, {110, 320, 640});
    ExpectNear(money.high, {190, 480, 960});
    // Upgrade level 1: levels 2 and 1; level 2: 3 and 3; level 3: only player 1, at 3.
    const SvgChart::Series& upgrades = OnlySeries(charts, "upgrades.svg");
    EXPECT_EQ(upgrades.name, "Upgrade_A");
    EXPECT_EQ(upgrades.x, (std::vector<double>{1, 2, 3}));
    // Here x is the upgrade's level and y the median game level at which it was first reached.
    // Players who never got that far are left out, so the last value rests on player 1 alone.
    ExpectNear(upgrades.y, {1.5, 3, 3});
    // Distinct keys by level: player 0 has 1, 1, 2; player 1 has 1, 2, 3.
    ExpectNear(OnlySeries(charts, "collectibles.svg").y, {1, 1.5, 2.5});
    // The players take 30 and 31 seconds on every level, which gives a median of 30.5 throughout.
    ExpectNear(OnlySeries(charts, "time.svg").y, {30.5, 30.5, 30.5});
    EXPECT_TRUE(OnlySeries(charts, "time.svg").low.empty());
}

TEST(BalanceReport, SummaryGivesTheHeadlineFigures) {
    app::BalanceFacts facts;
    facts.players = 2;
    facts.levels = 3;
    facts.skill = "average";
    facts.firstSeed = 1;
    facts.wallSeconds = 1.5;
    // Failed players are taken from this list, whereas failed levels are counted from the rows of
    // the table.
    facts.failures = {"player 2 (seed 3): exited with 1"};
    const std::string summary = app::BalanceSummary(SmallTable(), facts);
    // At level 3 the upgrade levels are 2 and 3, with median 2.5. The players have drawn 2 and 3
    // distinct collectibles, a mean of 2.5, and a, b and c make 3 between them. The last seed is 1
    // + 2 - 1 = 2.
    for (const char* line :
         {"players: 2\n", "levels: 3\n", "skill: average\n", "seeds: 1 to 2\n",
          "wall seconds: 1.50\n", "median money at level 3: 800 (10%: 640, 90%: 960)\n",
          "median final value at level 3: 30\n",
          "upgrade levels reached by level 3 (median): Upgrade_A 2.5\n",
          "distinct collectibles drawn by level 3 (mean): 2.5\n",
          "distinct collectibles drawn by any player: 3\n", "failed levels: 1 of 6\n",
          "failed players: 1\n", "  player 2 (seed 3): exited with 1\n"})
        EXPECT_NE(summary.find(line), std::string::npos) << line << "in\n" << summary;
}

}  // namespace
