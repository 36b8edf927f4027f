/*
 * Binds the adapters to one engine, counts scene loads as they happen and tells them after the
 * frame, so lines of a level follow its load in a fixed order. Boot must come first; until then
 * AfterFrame does nothing. ReportState condenses scene and save into sorted text and a hash, which
 * lets two runs be compared by a single number.
 */
#include "app/bot/GameEventLines.h"

#include <algorithm>

#include "app/replay/ReplayFile.h"
#include "app/session/GameHooks.h"
#include "engine/core/Asset.h"
#include "engine/core/Hash.h"
#include "game/economy/MoneyManager.h"
#include "game/economy/UpgradeData.h"
#include "game/ending/SkinData.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/SaveData.h"
#include "game/levels/LevelsBank.h"
#include "game/run/Player.h"

namespace app {

namespace {

// An empty list gives an empty string. The comma test looks at the output so far, so leading empty
// parts add no comma.
std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += ',';
        out += p;
    }
    return out;
}

}  // namespace

GameState GameState::Read(engine::Engine& engine) {
    GameState s;
    if (const game::Player* player = engine.FindObjectOfType<game::Player>())
        if (const game::IntScriptableData* v = player->playerEvolutionUnitData.get())
            s.value = v->Value();
    s.money = game::SaveData::GetInt(game::MoneyManager::kMoneyKey, 0);
    s.level = game::SaveData::GetInt(game::LevelsBank::kCurrentLevelKey, 0);
    for (const game::SkinData* skin : engine.assets().FindAll<game::SkinData>())
        if (!skin->save_StoreKey.empty() && game::SaveData::GetBool(skin->save_StoreKey, false))
            s.owned.push_back(skin->save_StoreKey);
    // Sorting makes the hash independent of the order in which assets are found, and erase with
    // unique needs equal keys side by side. Two skins sharing a save key therefore count once.
    std::sort(s.owned.begin(), s.owned.end());
    s.owned.erase(std::unique(s.owned.begin(), s.owned.end()), s.owned.end());
    for (const game::UpgradeData* upgrade : engine.assets().FindAll<game::UpgradeData>()) {
        std::string entry = upgrade->upgrade_NAME_STOREKEY;
        entry += ':';
        entry += std::to_string(game::SaveData::GetInt(upgrade->LevelKey(), 0));
        s.upgrades.push_back(std::move(entry));
    }
    std::sort(s.upgrades.begin(), s.upgrades.end());
    s.upgrades.erase(std::unique(s.upgrades.begin(), s.upgrades.end()), s.upgrades.end());
    // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) on the chained '+'.
    std::string text = "value=";
    text += std::to_string(s.value);
    text += "\nmoney=";
    text += std::to_string(s.money);
    text += "\nlevel=";
    text += std::to_string(s.level);
    text += "\nowned=";
    text += Joined(s.owned);
    text += "\nupgrades=";
    text += Joined(s.upgrades);
    // The hash covers this exact text, so changing a label, the field order or a separator changes
    // it for the same game state.
    s.hash = engine::Fnv1a(text);
    return s;
}

std::string GameState::HashText() const {
    return HexDigest(hash);
}

// flow_ keeps a reference to game_, so game_ has to be declared before it in the class: members
// are built in declaration order, whatever this list says.
GameEventLines::GameEventLines(AutoplayEvents& events)
    : events_(events), game_(events), flow_(events, game_), effects_(events), economy_(events) {}

// The old watcher goes before a new one is made, so two never listen at the same time.
void GameEventLines::WatchKit(TestPublisherKit* kit) {
    kit_.reset();
    if (kit) kit_ = std::make_unique<KitEventAdapter>(events_, *kit);
}

void GameEventLines::Boot(engine::Engine& engine) {
    engine_ = &engine;
    // Subscribed before engine.Boot so that the first load is counted too. The callback merely
    // counts; the telling waits for AfterFrame.
    sceneLoaded_.Listen(engine.sceneLoaded(), [this](engine::Scene&) { ++loadsPending_; });
    BeginLevel(1);
    // Level 1 has already begun, so this keeps its scene load from advancing the number to 2.
    firstPending_ = true;
    engine.Boot(0);
    AfterFrame();
}

void GameEventLines::AfterFrame() {
    if (!engine_) return;
    // The clock is set before any line is written, so the lines below carry this frame's number
    // and time.
    events_.SetClock(engine_->time().frameCount, engine_->time().time);
    // Several loads in one frame each give a level, but all of them describe the scene that is
    // active now.
    for (; loadsPending_ > 0; --loadsPending_) {
        engine::Scene& scene = engine_->activeScene();
        events_.Report("scene_loaded", {{"scene", scene.name()},
                                        {"index", scene.buildIndex()},
                                        {"objects", static_cast<int64_t>(scene.roots().size())}});
        if (firstPending_)
            firstPending_ = false;
        else
            BeginLevel(level_ + 1);
        StartLevel();
    }
}

void GameEventLines::BeginLevel(int level) {
    level_ = level;
    game_.BeginLevel(level);
    flow_.BeginLevel(level);
    effects_.BeginLevel(level);
    economy_.BeginLevel(level);
}

void GameEventLines::StartLevel() {
    levelStartFrame_ = engine_->time().frameCount;
    if (const std::optional<int> number = GameLevelNumber(*engine_))
        events_.Report("level_start", {{"level", level_},
                                       {"scene", engine_->activeScene().name()},
                                       {"level_number", *number}});
    else
        events_.Report("level_start",
                       {{"level", level_}, {"scene", engine_->activeScene().name()}});
    // Comes after level_start because it may print the track line at once.
    game_.StartLevel(*engine_);
}

// Before Boot there is no engine, so a default state is reported, with zeros, empty lists and a
// hash of 0.
GameState GameEventLines::ReportState() {
    GameState s = engine_ ? GameState::Read(*engine_) : GameState{};
    const std::string hash = s.HashText(), upgrades = Joined(s.upgrades);
    events_.Report("game_state", {{"hash", hash},
                                  {"value", s.value},
                                  {"money", s.money},
                                  {"level", s.level},
                                  {"owned", static_cast<int64_t>(s.owned.size())},
                                  {"upgrades", upgrades}});
    return s;
}

}  // namespace app
