/*
 * Loads the catalogue's saved flags and draws a collectible in two passes: a random pick among the
 * entries that match both theme and value, then, if none does, a scan for the entry of that theme
 * with the closest range. potentialSkinData is refilled by each draw, so it is empty after a draw
 * that needed the second pass.
 */
#include "game/ending/SkinDataBank.h"

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

namespace {

// How far `value` lies outside the range [start, end]; 0 inside it. Wide, so the ends of int
// cannot overflow it.
std::int64_t DistanceToRange(const SkinData& skin, int value) {
    // With the range 10 to 20, the value 7 gives 3, 25 gives 5 and 15 gives 0.
    const std::int64_t v = value;
    if (v < skin.startingUnit) return skin.startingUnit - v;
    if (v > skin.endUnit) return v - skin.endUnit;
    return 0;
}

}  // namespace

void SkinDataBank::InitDataBank() {
    for (const engine::Ref<SkinData>& skin : skinDatasList) skin->InitSave();
}

engine::Ref<SkinData> SkinDataBank::ChooseSkinData(SkinData::themeEnumerator playerTheme,
                                                   int playerYear) {
    potentialSkinData.clear();
    for (const engine::Ref<SkinData>& skin : skinDatasList)
        if (skin->skinTheme == playerTheme && skin->CheckIfUnitMatchTimeline(playerYear))
            potentialSkinData.push_back(skin);
    if (!potentialSkinData.empty()) {
        const int count = static_cast<int>(potentialSkinData.size());
        // The index must stay below count, so Range's upper bound is taken as exclusive: three
        // candidates give 0, 1 or 2.
        return potentialSkinData[static_cast<size_t>(engine::Random::Range(0, count))];
    }

    const std::string theme(SkinData::ThemeName(playerTheme));
    SkinData* nearest = nullptr;
    std::int64_t nearestDistance = 0;
    for (const engine::Ref<SkinData>& skin : skinDatasList) {
        if (skin->skinTheme != playerTheme) continue;
        const std::int64_t distance = DistanceToRange(*skin, playerYear);
        // The strict comparison keeps the earlier entry on a tie: for the value 15, the ranges 1
        // to 10 and 20 to 30 both lie 5 away.
        if (!nearest || distance < nearestDistance) {
            nearest = skin.get();
            nearestDistance = distance;
        }
    }
    if (!nearest) {
        engine::Log::Error("SkinDataBank '" + name + "': no collectible of the theme " + theme +
                           " at all, so the run value " + std::to_string(playerYear) +
                           " draws none; add collectibles of that theme to skinDatasList");
        return {};
    }
    engine::Log::Warning("SkinDataBank '" + name + "': no collectible of the theme " + theme +
                         " covers the run value " + std::to_string(playerYear) + "; '" +
                         nearest->name +
                         "', whose range lies nearest, is taken instead; make the ranges of "
                         "that theme cover every value");
    return nearest;
}

}  // namespace game
