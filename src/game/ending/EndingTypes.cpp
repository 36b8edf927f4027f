// Field and operation names are the C++ member names, so content reads like the code.
#include "game/ending/EndingTypes.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/content/ContentChecks.h"
#include "game/economy/MoneyManager.h"
#include "game/economy/UpgradeData.h"
#include "game/ending/DogCollectingObject.h"
#include "game/ending/SkinData.h"
#include "game/ending/SkinDataBank.h"
#include "game/ending/SkinManager.h"
#include "game/ending/ThematicData.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelsBank.h"
#include "game/presentation/PlayerSettings.h"

namespace game {

namespace {

// Every run value can occur at the ending, so each theme's ranges leave no hole in 0..INT_MAX.
void CheckCoverage(engine::ContentCheckContext& ctx, const SkinDataBank& bank) {
    // Themes are checked apart, so a range of one theme never fills a hole in another. A theme
    // without a usable range is reported as one hole, 0 to 2147483647.
    for (SkinData::themeEnumerator theme : SkinData::kThemes) {
        // The bounds are 64-bit because a range may end at 2147483647, and the end + 1 below would
        // overflow an int.
        std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
        // Reversed ranges cover nothing and would upset the sweep: 50 to 20 alone would report 0
        // to 49 as a hole, then set next to 21 and report 21 onwards too.
        for (const engine::Ref<SkinData>& skin : bank.skinDatasList)
            if (skin && skin->skinTheme == theme && skin->startingUnit <= skin->endUnit)
                ranges.emplace_back(skin->startingUnit, skin->endUnit);
        // Pairs sort by start, then by end. The sweep below relies on this: once a start lies
        // beyond next, no later range can cover the values between.
        std::sort(ranges.begin(), ranges.end());
        std::vector<std::string> holes;
        std::int64_t next = 0;  // the lowest value not covered so far
        const std::int64_t top = std::numeric_limits<int>::max();
        // With the ranges 0 to 10 and 20 to 30, the first moves next to 11, the second starts at
        // 20 and so adds the hole "11 to 19", and next becomes 31. The step after the loop then
        // adds "31 to 2147483647".
        for (const auto& [start, end] : ranges) {
            if (start > next)
                holes.push_back(std::to_string(next) + " to " +
                                std::to_string(std::min(start - 1, top)));
            // The maximum keeps next from falling back when a range lies inside an earlier one:
            // after 0 to 50, the range 10 to 20 leaves next at 51. A range wholly below 0 likewise
            // leaves it at 0.
            next = std::max(next, end + 1);
            if (next > top) break;
        }
        // Skipped when a range reached the top, since next is then 2147483648.
        if (next <= top) holes.push_back(std::to_string(next) + " to " + std::to_string(top));
        if (holes.empty()) continue;
        std::string list;
        for (const std::string& h : holes) list += (list.empty() ? "" : ", ") + h;
        // One error per theme lists all its holes together, and it is attached to the bank because
        // no single collectible is at fault.
        ctx.Error(&bank, "skinDatasList",
                  "no collectible of the theme " + std::string(SkinData::ThemeName(theme)) +
                      " covers the run values " + list +
                      "; every value from 0 to 2147483647 can end a run, so give those values a "
                      "collectible (startingUnit to endUnit, both included)");
    }
}

// A store key and who uses it, for the messages.
struct KeyUse {
    const engine::Object* owner = nullptr;  // nullptr for the game's fixed keys
    std::string what;                       // "the money", "SkinData 'A' (owned)"
};

// Adds one user of a key. The multimap keeps several users under the same key, which is what
// CheckKeys searches for; a plain map would drop the second one.
void AddKey(std::multimap<std::string, KeyUse>& keys, std::string key, const engine::Object* owner,
            std::string what) {
    keys.emplace(std::move(key), KeyUse{owner, std::move(what)});
}

// Collectibles' keys are written by hand; two that meet would share their stored flags, and one
// that meets another part of the save would overwrite it.
void CheckKeys(engine::ContentCheckContext& ctx) {
    // Works in two passes: the first indexes every key with its user, the second looks up each
    // collectible's keys. The index must be complete before the lookups, or a clash with a
    // collectible further down the list would be missed. Only clashes that involve a collectible
    // are reported.
    const std::vector<SkinData*> skins = ctx.Loaded<SkinData>();
    std::multimap<std::string, KeyUse> keys;
    AddKey(keys, LevelsBank::kCurrentLevelKey, nullptr, "the saved level number");
    AddKey(keys, MoneyManager::kMoneyKey, nullptr, "the money");
    for (const std::string* key : PlayerSettings::kKeys)
        AddKey(keys, *key, nullptr, "one of the player's settings");
    for (const LevelData* level : ctx.Loaded<LevelData>())
        AddKey(keys, level->CurrentStateKey(), level,
               "the progress of level '" + level->name + "'");
    for (const UpgradeData* upgrade : ctx.Loaded<UpgradeData>())
        AddKey(keys, upgrade->LevelKey(), upgrade, "the level of upgrade '" + upgrade->name + "'");
    for (const SkinData* skin : skins) {
        // Collectibles without a key stay out of the index, so they are not also reported as
        // clashing with each other; the second pass gives each its own error.
        if (skin->save_StoreKey.empty()) continue;
        AddKey(keys, skin->save_StoreKey, skin, "the owned flag of '" + skin->name + "'");
        AddKey(keys, skin->HasInteractedKey(), skin, "the answered flag of '" + skin->name + "'");
        AddKey(keys, skin->JustUnlockedKey(), skin,
               "the just-unlocked flag of '" + skin->name + "'");
    }

    for (const SkinData* skin : skins) {
        if (skin->save_StoreKey.empty()) {
            ctx.Error(skin, "save_StoreKey",
                      "the key is empty; give each collectible a key of its own, or its flags "
                      "are shared with every other collectible without one");
            continue;
        }
        // One finding per other user of the keys: two collectibles with the same key meet on
        // all three.
        std::set<std::string> reported;
        // All three keys are looked up, not just the written one, because a derived key can also
        // meet a key used elsewhere. If A and B share a store key, A's lookups find B three times
        // but report it once, and B's lookups report A, so both assets carry an error.
        for (const std::string& key :
             {skin->save_StoreKey, skin->HasInteractedKey(), skin->JustUnlockedKey()}) {
            const auto [first, last] = keys.equal_range(key);
            for (auto it = first; it != last; ++it) {
                // The collectible's own entries are in the index too, so each lookup finds at
                // least those.
                if (it->second.owner == skin) continue;
                const engine::Object* other = it->second.owner;
                // Users with an owner are told apart by the owner's name, the game's fixed keys by
                // their description. The insertion fails for one already reported, which skips the
                // repeat.
                if (!reported.insert(other ? other->name : it->second.what).second) continue;
                ctx.Error(skin, "save_StoreKey",
                          "the store key \"" + key + "\" of '" + skin->name + "' is also " +
                              it->second.what + "; give the collectible a key of its own");
            }
        }
    }
}

// Coverage is judged bank by bank, since ranges in one bank do not help another. Keys are checked
// once across all loaded collectibles, whichever bank lists them.
void CheckCatalogue(engine::ContentCheckContext& ctx) {
    for (SkinDataBank* bank : ctx.Loaded<SkinDataBank>()) CheckCoverage(ctx, *bank);
    CheckKeys(ctx);
}

}  // namespace

void RegisterEndingTypes(engine::TypeRegistry& r) {
    using Theme = SkinData::themeEnumerator;
    // A theme added to the enumerator needs an entry here as well, so that content can name it.
    r.AddEnum<Theme>("themeEnumerator", {{"DOG", Theme::DOG}});
    // The model is required because EndingObject::PlaceCollectible and
    // ShelterSpawnPoint::SpawnModel dereference it without a check.
    r.AddAsset<SkinData>("SkinData")
        .Field("skinName", &SkinData::skinName)
        .Field("save_StoreKey", &SkinData::save_StoreKey)
        .Field("peopleOwningPercentage", &SkinData::peopleOwningPercentage)
        .Field("startingUnit", &SkinData::startingUnit)
        .Field("endUnit", &SkinData::endUnit)
        .Field("dataDogCollectingObject", &SkinData::dataDogCollectingObject)
        .Required()
        .Field("objectDataLink", &SkinData::objectDataLink)
        .Field("skinTheme", &SkinData::skinTheme)
        .Operation("SellByPlayerEvent", &SkinData::SellByPlayerEvent)
        .Operation("KeepByPlayer", &SkinData::KeepByPlayer)
        .Operation("HasBeenUnlockedAnimated", &SkinData::HasBeenUnlockedAnimated)
        .Operation("UpdateObjectLink", &SkinData::UpdateObjectLink);
    // Empty entries are refused here because ShelterSystem::OnStart dereferences each entry it
    // reaches. CheckCoverage still tests for them itself.
    r.AddAsset<SkinDataBank>("SkinDataBank")
        .Field("skinDatasList", &SkinDataBank::skinDatasList)
        .NoEmptyEntries()
        .Operation("InitDataBank", &SkinDataBank::InitDataBank);
    r.AddAsset<ThematicData>("ThematicData")
        .Field("dataThematic", &ThematicData::dataThematic)
        .Field("themeIconSprite", &ThematicData::themeIconSprite);
    r.AddComponent<SkinManager>("SkinManager")
        .Field("mySkinDataBank", &SkinManager::mySkinDataBank)
        .Required()
        .Field("playerCalendarYear", &SkinManager::playerCalendarYear)
        .Required()
        .Field("playerCurrentThematic", &SkinManager::playerCurrentThematic)
        .Required()
        .Field("thematicDatasList", &SkinManager::thematicDatasList)
        .Operation("SetPlayerThematic", &SkinManager::SetPlayerThematic)
        .Operation("SetFinalSkin", &SkinManager::SetFinalSkin)
        .Operation("SkinSellButton", &SkinManager::SkinSellButton)
        .Operation("SetSkinCollected", &SkinManager::SetSkinCollected);
    r.AddComponent<DogCollectingObject>("DogCollectingObject")
        .Field("dogPivot", &DogCollectingObject::dogPivot)
        .Required()
        .Field("dogAnimator", &DogCollectingObject::dogAnimator)
        .Required()
        .Operation("SetEndingAnimation", &DogCollectingObject::SetEndingAnimation)
        .Operation("IdleAnimation", &DogCollectingObject::IdleAnimation);
    // Hands the catalogue check over as a function pointer; nothing is checked during registration
    // itself.
    engine::ContentChecks::Register("SkinDataBank covers every run value with its own keys",
                                    &CheckCatalogue);
}

}  // namespace game
