/*
 * Writes level rows as CSV text and reads them back. Line and Parse are a pair that share one
 * column order with Header: eleven fixed columns, one per upgrade key, then four more. A line can
 * therefore be parsed only by a table with as many upgrade keys as the one that wrote it, and the
 * keys have to be in the same order for the levels to land under the right upgrade. Text holding
 * several lines goes through SplitLines first, because a quoted field may contain a line break.
 */
#include "app/balance/LevelTable.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/core/NumberChars.h"

namespace app {

namespace {

// Parse finds its columns by these counts, so a column added to Header and Line has to be counted
// here too. With 3 upgrade keys a line has 11 + 3 + 4 = 18 columns.
constexpr int kFixedBefore = 11;  // player .. upgrades_bought
constexpr int kFixedAfter = 4;    // collectible, answer, game_seconds, result

// Text without special characters goes out bare. Otherwise it is wrapped in quotes and its own
// quotes are doubled: a "b",c becomes "a ""b"",c".
void AppendText(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\n\r") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char ch : text) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}

// Puts the comma before the number, so the first column is written without this. The longest
// 64-bit integer takes 20 characters, which the buffer holds.
template <class Number>
void AppendNumber(std::string& out, Number n) {
    out += ',';
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, n);
    out.append(buffer, r.ptr);
}

// The fields of one CSV line, quotes undone; nothing for an unclosed quote.
std::optional<std::vector<std::string>> SplitCsv(std::string_view line) {
    // Starting with one field makes an empty line one empty field, and a trailing comma leaves an
    // empty last field.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        // Inside quotes a comma or line break is plain text. A doubled quote adds one quote and
        // skips its second half, and a single one ends the quoted part.
        if (quoted) {
            if (ch != '"')
                fields.back() += ch;
            else if (i + 1 < line.size() && line[i + 1] == '"')
                fields.back() += line[++i];
            else
                quoted = false;
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            fields.emplace_back();
        } else {
            fields.back() += ch;
        }
    }
    if (quoted) return std::nullopt;
    return fields;
}

// The number has to fill the whole text: an empty field, "12x" and " 12" are all refused, as is a
// value too large for its type.
template <class Number>
bool Read(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    std::from_chars_result r;
    // from_chars for doubles is not in every C++ library: the engine's stands in.
    if constexpr (std::is_floating_point_v<Number>)
        r = engine::FloatFromChars(text.data(), end, out);
    else
        r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

std::string LevelTable::Header() const {
    std::string line =
        "player,seed,level,starting_value,gates,obstacles,final_value,stage,payout,money,"
        "upgrades_bought";
    for (const std::string& key : upgradeKeys_) {
        line += ',';
        AppendText(line, key);
    }
    line += ",collectible,answer,game_seconds,result";
    return line;
}

std::string LevelTable::Line(const LevelRow& row) const {
    std::string line = std::to_string(row.player);
    AppendNumber(line, row.seed);
    AppendNumber(line, row.level);
    AppendNumber(line, row.startingValue);
    AppendNumber(line, row.gates);
    AppendNumber(line, row.obstacles);
    AppendNumber(line, row.finalValue);
    AppendNumber(line, row.stage);
    AppendNumber(line, row.payout);
    AppendNumber(line, row.money);
    AppendNumber(line, row.upgradesBought);
    // A row with fewer levels than the table has keys is filled up with 0, which keeps the column
    // count that Parse checks.
    for (size_t i = 0; i < upgradeKeys_.size(); ++i)
        AppendNumber(line, i < row.upgradeLevels.size() ? row.upgradeLevels[i] : 0);
    line += ',';
    AppendText(line, row.collectible);
    line += ',';
    AppendText(line, row.answer);
    char seconds[32];
    // Three decimals are kept, so a row read back may differ slightly from the one written:
    // 12.34567 returns as 12.346.
    std::snprintf(seconds, sizeof seconds, ",%.3f,", row.gameSeconds);
    line += seconds;
    AppendText(line, row.result);
    return line;
}

// Checks the quotes, then the column count, then the numbers, and reports the first failure.
// `error` may be null, and is left untouched on success.
std::optional<LevelRow> LevelTable::Parse(std::string_view line, std::string* error) const {
    const auto fail = [&](std::string why) -> std::optional<LevelRow> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const std::optional<std::vector<std::string>> split = SplitCsv(line);
    if (!split) return fail("a quote is not closed");
    const std::vector<std::string>& f = *split;
    const size_t upgrades = upgradeKeys_.size();
    const size_t expected = kFixedBefore + upgrades + kFixedAfter;
    // This check comes before any indexing, as the reads below rely on every column being there.
    if (f.size() != expected)
        return fail(std::to_string(f.size()) + " columns, not " + std::to_string(expected));
    LevelRow row;
    const bool numbers = Read(f[0], row.player) && Read(f[1], row.seed) && Read(f[2], row.level) &&
                         Read(f[3], row.startingValue) && Read(f[4], row.gates) &&
                         Read(f[5], row.obstacles) && Read(f[6], row.finalValue) &&
                         Read(f[7], row.stage) && Read(f[8], row.payout) && Read(f[9], row.money) &&
                         Read(f[10], row.upgradesBought);
    if (!numbers) return fail("a number column holds something else");
    row.upgradeLevels.resize(upgrades);
    for (size_t i = 0; i < upgrades; ++i)
        if (!Read(f[kFixedBefore + i], row.upgradeLevels[i]))
            return fail("the upgrade column " + upgradeKeys_[i] + " holds no number");
    const size_t after = kFixedBefore + upgrades;
    row.collectible = f[after];
    row.answer = f[after + 1];
    if (!Read(f[after + 2], row.gameSeconds)) return fail("game_seconds holds no number");
    row.result = f[after + 3];
    return row;
}

std::string LevelTable::Csv() const {
    std::string csv = Header();
    csv += '\n';
    for (const LevelRow& row : rows_) {
        csv += Line(row);
        csv += '\n';
    }
    return csv;
}

// The views point into `text`, which has to outlive them. The quotes stay in each line for
// SplitCsv to undo.
std::vector<std::string_view> LevelTable::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // A doubled quote inside quotes goes out and back in.
        if (text[i] == '"') quoted = !quoted;
        if (text[i] != '\n' || quoted) continue;
        lines.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    // Keeps a last line that has no newline; text ending in a newline adds no empty line.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

int LevelTable::levels() const {
    int most = 0;
    for (const LevelRow& row : rows_) most = std::max(most, row.level);
    return most;
}

// The pointers lead into rows_, so adding or removing rows can leave them dangling. They come in
// the order the rows are stored, without sorting.
std::vector<const LevelRow*> LevelTable::AtLevel(int level) const {
    std::vector<const LevelRow*> at;
    for (const LevelRow& row : rows_)
        if (row.level == level) at.push_back(&row);
    return at;
}

}  // namespace app
