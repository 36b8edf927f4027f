// The balance table's CSV: its header, rows that read back as written, and the quantiles the
// charts are drawn from.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/balance/LevelTable.h"

namespace {

using app::LevelRow;
using app::LevelTable;

// Checks that a LevelRow survives the trip to a CSV line and back, and that lines which are no
// rows are refused with a reason. SampleRow gives a filled row for a table with two upgrade keys,
// and the tests change single fields of it to reach the awkward cases. Line writes a row, Parse
// reads one, SplitLines cuts a text into rows and Csv puts the header in front.
LevelRow SampleRow() {
    LevelRow row;
    row.player = 2;
    row.seed = 3;
    row.level = 4;
    row.startingValue = 10;
    row.gates = 7;
    row.obstacles = 1;
    row.finalValue = 250;
    row.stage = 3;
    row.payout = 1250;
    row.money = 4321;
    row.upgradesBought = 2;
    row.upgradeLevels = {3, 1};
    row.collectible = "Skin_Corgi";
    row.answer = "keep";
    row.gameSeconds = 31.25;
    row.result = "win";
    return row;
}

TEST(LevelTable, HeaderNamesAColumnPerUpgradeKey) {
    const LevelTable table({"Upgrade_A", "Upgrade_B"});
    EXPECT_EQ(table.Header(),
              "player,seed,level,starting_value,gates,obstacles,final_value,stage,payout,money,"
              "upgrades_bought,Upgrade_A,Upgrade_B,collectible,answer,game_seconds,result");
    EXPECT_EQ(table.Line(SampleRow()),
              "2,3,4,10,7,1,250,3,1250,4321,2,3,1,Skin_Corgi,keep,31.250,win");
}

TEST(LevelTable, RowsReadBackAsWritten) {
    const LevelTable table({"Upgrade_A", "Upgrade_B"});
    std::vector<LevelRow> cases(3, SampleRow());
    // The comma and the quotes would break the columns unless the field is quoted and its own
    // quotes are escaped.
    cases[1].collectible = "odd, \"quoted\" key";
    cases[1].answer = "";
    cases[2].finalValue = -5;
    cases[2].money = int64_t{1} << 40;
    // Too large for a signed 64-bit number, so the seed has to be read as unsigned.
    cases[2].seed = UINT64_MAX;
    for (const LevelRow& row : cases) {
        const std::string line = table.Line(row);
        std::string error;
        const auto back = table.Parse(line, &error);
        ASSERT_TRUE(back) << line << ": " << error;
        // Writing the row again compares all columns at once. A loss in Line itself would look the
        // same both times, so the checks below go back to the original row.
        EXPECT_EQ(table.Line(*back), line);
        EXPECT_EQ(back->collectible, row.collectible);
        EXPECT_EQ(back->seed, row.seed);
        EXPECT_EQ(back->upgradeLevels, row.upgradeLevels);
    }
}

// The rows a player sends are its lines one after another; a text with a line break of its own
// keeps its row whole.
TEST(LevelTable, LinesWrittenInARowSplitBackIntoTheirRows) {
    const LevelTable table({"Upgrade_A", "Upgrade_B"});
    std::vector<LevelRow> rows(3, SampleRow());
    rows[0].collectible = "two\nlines, \"quoted\"";
    rows[1].answer = "\"\n\"";
    std::string text;
    for (const LevelRow& row : rows) text += table.Line(row) + "\n";
    // The lines are views into text, so text must stay alive and unchanged while they are used.
    const std::vector<std::string_view> lines = LevelTable::SplitLines(text);
    // The text has five newlines, three that end rows and two inside quotes, and must still split
    // into three.
    ASSERT_EQ(lines.size(), rows.size()) << text;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string error;
        const auto back = table.Parse(lines[i], &error);
        ASSERT_TRUE(back) << lines[i] << ": " << error;
        EXPECT_EQ(table.Line(*back), table.Line(rows[i]));
    }
    EXPECT_EQ(LevelTable::SplitLines("a\nb").size(), 2u)
        << "the last line's newline may be missing";
}

TEST(LevelTable, LinesThatAreNoRowsSayWhy) {
    const LevelTable table({"Upgrade_A"});
    struct Case {
        std::string line, why;
    };
    // One upgrade key makes 16 columns: 11 before it and 4 after. The second to fourth cases have
    // all 16, so they get past the column count to the check they are meant for.
    const std::vector<Case> cases = {
        {"1,2,3", "3 columns, not 16"},
        {"x,1,1,0,0,0,0,0,0,0,0,0,,,1.0,win", "a number column holds something else"},
        {"0,1,1,0,0,0,0,0,0,0,0,two,,,1.0,win", "the upgrade column Upgrade_A holds no number"},
        {"0,1,1,0,0,0,0,0,0,0,0,0,,,soon,win", "game_seconds holds no number"},
        {"0,1,1,0,0,0,0,0,0,0,0,0,\"open,,1.0,win", "a quote is not closed"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(table.Parse(c.line, &error)) << c.line;
        EXPECT_EQ(error, c.why) << c.line;
    }
}

TEST(LevelTable, CsvHasTheHeaderThenARowALine) {
    LevelTable table({"Upgrade_A", "Upgrade_B"});
    table.rows() = {SampleRow(), SampleRow()};
    table.rows()[1].level = 9;
    const std::string csv = table.Csv();
    EXPECT_EQ(csv, table.Header() + "\n" + table.Line(table.rows()[0]) + "\n" +
                       table.Line(table.rows()[1]) + "\n");
    // The highest level number in the rows, here 9 from levels 4 and 9, not the number of rows.
    EXPECT_EQ(table.levels(), 9);
    ASSERT_EQ(table.AtLevel(9).size(), 1u);
    // AtLevel returns pointers to the table's own rows, so they don't outlast a change that moves
    // those rows.
    EXPECT_EQ(table.AtLevel(9)[0], &table.rows()[1]);
}

}  // namespace
