// Reads a run's reports (AutoplayEvents::Observer) into its table rows, a row a level: the same
// lines `pupline autoplay` prints, so a balance row and an autoplay run of the same seed agree.
//
// A level's row opens with its "level_start" and takes everything reported until the next one
// (the coins landing after the ending, the next menu's purchases): race_start's value, each gate
// and obstacle, the last stage, payouts, the money after the last change, purchases (the
// upgrade's level from the purchase), the drawn collectible, the sell-or-keep answer and the
// level_end's value and reason. Finish closes the last row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/balance/LevelTable.h"
#include "app/bot/AutoplayEvents.h"

namespace app {

class LevelCollector final : public AutoplayEvents::Observer {
public:
    // Rows for `player` playing from `seed`, one upgrade column per key.
    LevelCollector(int player, uint64_t seed, std::vector<std::string> upgradeKeys);

    void Seen(const AutoplayEvents& events, std::string_view kind,
              std::span<const AutoplayEvents::Field> fields) override;
    // Closes the level open at `seconds` of game time.
    void Finish(double seconds);

    [[nodiscard]] const std::vector<LevelRow>& rows() const { return rows_; }

private:
    void Close(double seconds);

    int player_;
    uint64_t seed_;
    std::vector<std::string> upgradeKeys_;
    std::vector<LevelRow> rows_;
    bool open_ = false;
    double startSeconds_ = 0;
    // Carried from level to level.
    int64_t money_ = 0;
    int stage_ = 0;
    std::vector<int> upgradeLevels_;
};

}  // namespace app
