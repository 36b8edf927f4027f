/*
 * Folds a run's reports into one LevelRow a level. Seen picks its action by the report's kind:
 * level_start closes the row before and opens the next, money, purchase and stage update totals
 * that outlive a level, and the other kinds it knows write to the last row while it is open. The
 * totals reach a row only through Close, so Finish has to follow the last report, or the last row
 * keeps its default money, stage, upgrade levels and time.
 */
#include "app/balance/LevelCollector.h"

#include <algorithm>

namespace app {

namespace {

using Field = AutoplayEvents::Field;

const AutoplayEvents::Value* Find(std::span<const Field> fields, std::string_view name) {
    for (const Field& f : fields)
        if (f.name == name) return &f.value;
    return nullptr;
}

// A missing field and one that holds no number both read as 0, and a double loses its fraction
// (2.9 gives 2).
int64_t Integer(std::span<const Field> fields, std::string_view name) {
    const AutoplayEvents::Value* v = Find(fields, name);
    if (!v) return 0;
    if (const int64_t* i = std::get_if<int64_t>(v)) return *i;
    if (const double* d = std::get_if<double>(v)) return static_cast<int64_t>(*d);
    return 0;
}

std::string_view Text(std::span<const Field> fields, std::string_view name) {
    const AutoplayEvents::Value* v = Find(fields, name);
    const std::string_view* s = v ? std::get_if<std::string_view>(v) : nullptr;
    return s ? *s : std::string_view{};
}

}  // namespace

// The level counts are sized from the member, as the parameter is already moved from; this relies
// on upgradeKeys_ being declared before upgradeLevels_.
LevelCollector::LevelCollector(int player, uint64_t seed, std::vector<std::string> upgradeKeys)
    : player_(player),
      seed_(seed),
      upgradeKeys_(std::move(upgradeKeys)),
      upgradeLevels_(upgradeKeys_.size(), 0) {}

// An open row is the last of rows_, so back() is valid past this check, and a second call changes
// nothing.
void LevelCollector::Close(double seconds) {
    if (!open_) return;
    open_ = false;
    LevelRow& row = rows_.back();
    row.money = money_;
    row.stage = stage_;
    row.upgradeLevels = upgradeLevels_;
    row.gameSeconds = seconds - startSeconds_;
}

void LevelCollector::Finish(double seconds) {
    Close(seconds);
}

void LevelCollector::Seen(const AutoplayEvents& events, std::string_view kind,
                          std::span<const Field> fields) {
    if (kind == "level_start") {
        // Has to come before the new row is added, since Close writes to the last one.
        Close(events.seconds());
        open_ = true;
        startSeconds_ = events.seconds();
        LevelRow& row = rows_.emplace_back();
        row.player = player_;
        row.seed = seed_;
        row.level = static_cast<int>(Integer(fields, "level"));
        return;
    }
    // Money and upgrades are the player's whatever the level; the rest is the open level's.
    if (kind == "money") {
        money_ = Integer(fields, "money");
        return;
    }
    if (kind == "purchase") {
        money_ = Integer(fields, "money");
        const auto key = std::find(upgradeKeys_.begin(), upgradeKeys_.end(), Text(fields, "key"));
        // A key without a column still changes the money and the purchase count.
        if (key != upgradeKeys_.end())
            upgradeLevels_[static_cast<size_t>(key - upgradeKeys_.begin())] =
                static_cast<int>(Integer(fields, "upgrade_level"));
        if (open_) ++rows_.back().upgradesBought;
        return;
    }
    if (kind == "stage") {
        stage_ = static_cast<int>(Integer(fields, "index"));
        return;
    }
    if (!open_) return;
    LevelRow& row = rows_.back();
    if (kind == "race_start")
        row.startingValue = Integer(fields, "value");
    else if (kind == "gate")
        ++row.gates;
    else if (kind == "obstacle")
        ++row.obstacles;
    else if (kind == "payout")
        row.payout += Integer(fields, "amount");
    else if (kind == "collectible")
        row.collectible = Text(fields, "key");
    else if (kind == "answer")
        row.answer = Text(fields, "choice");
    else if (kind == "level_end") {
        row.finalValue = Integer(fields, "value");
        row.result = Text(fields, "reason");
    }
}

}  // namespace app
