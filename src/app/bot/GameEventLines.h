// The game's moments as event lines, one bundle shared by every command that runs the game
// (autoplay, play with --events, replay), so all three print the same lines at the same frames:
// the run's, the flow's, the effects' and the economy's adapters, the kit's analytics, and the
// levels as the engine loads scenes.
//
// Levels: the first begins before the engine boots (what the boot says is the first level's);
// every later one begins with a scene load, once the frame that loaded it is over. A level cut
// short and loaded again, and a failed level tried again, are each a level of their own, as a
// player sees them. AfterFrame tells a load as
//
//   scene_loaded  the scene's name, build index and root objects
//   level_start   the level (from 1), the scene, and the level number the game shows
//
// followed by the level's track when the runner is on one. At a command's end, ReportState
// prints the game state that a replay must reach (GameState), under a kind of its own (`state`
// is a flow state entered):
//
//   game_state  hash=<16 hex digits> value=.. money=.. level=.. owned=N upgrades=key:level,..
//
// The bot's own lines (autoplay, press, answer, advert, screenshot, summary) are not printed here:
// they are what autoplay saw and did, and a replay has no bot.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/bot/AutoplayEvents.h"
#include "app/bot/EconomyEventAdapter.h"
#include "app/bot/EffectEventAdapter.h"
#include "app/bot/FlowEventAdapter.h"
#include "app/bot/GameEventAdapter.h"
#include "app/bot/KitEventAdapter.h"
#include "app/kit/TestPublisherKit.h"
#include "engine/core/ActionList.h"
#include "engine/core/Engine.h"

namespace app {

// What a run leaves of the game, and a 64-bit FNV-1a hash of it: the player's value (0 with no
// player in the scene), the saved money and level number, the collectibles owned (their save
// keys) and every upgrade's saved level. Owned keys and upgrades are sorted by key.
struct GameState {
    int value = 0;
    int money = 0;
    int level = 0;
    std::vector<std::string> owned;
    // "key:level", one per upgrade.
    std::vector<std::string> upgrades;
    uint64_t hash = 0;

    // Read from the engine's scene and assets and the game's save.
    [[nodiscard]] static GameState Read(engine::Engine& engine);
    // The hash as 16 lower-case hex digits.
    [[nodiscard]] std::string HashText() const;
};

class GameEventLines {
public:
    explicit GameEventLines(AutoplayEvents& events);
    GameEventLines(const GameEventLines&) = delete;
    GameEventLines& operator=(const GameEventLines&) = delete;

    // Reports the kit's analytics lines (its SessionStarted line at once); nullptr stops. The kit
    // must outlive the watch.
    void WatchKit(TestPublisherKit* kit);

    // Boots `engine` on its build list's first scene, followed from before the boot: the first
    // level begins, the engine's scene loads are followed, and what the boot said is told.
    void Boot(engine::Engine& engine);
    // After every frame (Boot tells its own): the events' clock set to the frame's, and a scene
    // loaded since told and its level begun (see above). Allocates nothing on a frame without a
    // load.
    void AfterFrame();

    // The level playing (from 1; 0 before Boot), and the engine frame it began after.
    [[nodiscard]] int level() const { return level_; }
    [[nodiscard]] uint64_t levelStartFrame() const { return levelStartFrame_; }

    // The `game_state` line of the game as it is now; what it printed.
    GameState ReportState();

    GameEventAdapter& game() { return game_; }
    const GameEventAdapter& game() const { return game_; }
    FlowEventAdapter& flow() { return flow_; }
    const FlowEventAdapter& flow() const { return flow_; }
    EffectEventAdapter& effects() { return effects_; }
    EconomyEventAdapter& economy() { return economy_; }

private:
    void BeginLevel(int level);
    void StartLevel();

    AutoplayEvents& events_;
    engine::Engine* engine_ = nullptr;
    GameEventAdapter game_;
    FlowEventAdapter flow_;
    EffectEventAdapter effects_;
    EconomyEventAdapter economy_;
    std::unique_ptr<KitEventAdapter> kit_;
    int level_ = 0;
    uint64_t levelStartFrame_ = 0;
    // Scene loads not told yet; the first level was begun before its scene came.
    int loadsPending_ = 0;
    bool firstPending_ = false;
    engine::Listening<engine::Scene&> sceneLoaded_;
};

}  // namespace app
