// A balance run's table: one row per simulated player and level played, with the figures a
// designer weighs (value, gates, payout, money, upgrades, the collectible drawn), written to and
// read back from CSV. The upgrade columns are one per upgrade, named after its store key, in the
// order the table's keys give.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct LevelRow {
    int player = 0;
    uint64_t seed = 0;
    int level = 0;  // of the player's run, from 1
    int64_t startingValue = 0;
    int gates = 0;
    int obstacles = 0;
    int64_t finalValue = 0;
    int stage = 0;  // the dog's stage index as the level ended
    int64_t payout = 0;
    int64_t money = 0;  // after the level, its coins landed and the next menu's purchases not
    int upgradesBought = 0;
    // Each upgrade's level after this level's purchases, in the table's key order.
    std::vector<int> upgradeLevels;
    std::string collectible;  // the drawn collectible's key ("" : none)
    std::string answer;       // "keep", "sell" or "" (none asked)
    double gameSeconds = 0;   // from this level's start to the next one's
    std::string result;       // how the level ended: "win", "fail", "time" or "track_end"
};

class LevelTable {
public:
    explicit LevelTable(std::vector<std::string> upgradeKeys = {})
        : upgradeKeys_(std::move(upgradeKeys)) {}

    [[nodiscard]] const std::vector<std::string>& upgradeKeys() const { return upgradeKeys_; }
    std::vector<LevelRow>& rows() { return rows_; }
    [[nodiscard]] const std::vector<LevelRow>& rows() const { return rows_; }

    // The header line (no newline): player, seed, level, starting_value, gates, obstacles,
    // final_value, stage, payout, money, upgrades_bought, one column per upgrade key,
    // collectible, answer, game_seconds, result.
    [[nodiscard]] std::string Header() const;
    // One row as a CSV line (no newline); texts with a comma, quote or line break are quoted.
    [[nodiscard]] std::string Line(const LevelRow& row) const;
    // A line Line wrote, back into a row; nothing (and `error` says why) when it isn't one.
    [[nodiscard]] std::optional<LevelRow> Parse(std::string_view line, std::string* error) const;
    // The header and every row.
    [[nodiscard]] std::string Csv() const;
    // The lines of `text` that Line wrote one after another, each ended by a newline outside
    // quotes (a quoted text may hold one of its own).
    [[nodiscard]] static std::vector<std::string_view> SplitLines(std::string_view text);

    // The highest level (of any player) in the table, 0 when empty.
    [[nodiscard]] int levels() const;
    // The rows of level `level` (from 1), in player order.
    [[nodiscard]] std::vector<const LevelRow*> AtLevel(int level) const;

private:
    std::vector<std::string> upgradeKeys_;
    std::vector<LevelRow> rows_;
};

}  // namespace app
