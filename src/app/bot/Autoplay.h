// A headless run of the game: levels played one after another at a fixed frame step, as fast as
// the machine allows, with the bot's finger on the screen, notable moments reported to an
// AutoplayEvents log and, when asked, screenshots of the moments worth seeing.
//
// The bot plays as a player does. A level whose scene shows a "Play" button is started by
// tapping it (ButtonPress.h); the game then runs the level through its own states; when its
// ending shows the sell-or-keep screen, the bot lifts its steering finger and, after a look of
// two seconds, answers it as AutoplaySettings::choice says (SellKeepAnswer.h), and reports the
// answer with the drawn collectible's key and its three stored flags as read once the game has
// left its ending (a press that leaves the game in it throws std::runtime_error); the level is
// over when the game says so (Win or Fail entered, reported by a FlowEventAdapter, or
// any AutoplayEvents::EndLevel), after which the game loads its next level by itself and the bot
// waits for it; a level the game failed is tried again by pressing the Fail screen's "Try
// again" button (the same level then plays as the run's next one). A scene without the game's
// states ends its level when the runner reaches the end of the track. A level neither ends within
// `levelSeconds` of play is cut short, and the build list's next scene (wrapping round) is loaded:
// that restarts the game's current level, it does not move the game on.
//
// The game's own moments (game::RunEvents) are reported by a GameEventAdapter, and the bot's
// finger is steered by GateSteering (the better gate ahead) through the game's steering response,
// as well as AutoplaySettings::skill lets it (a weaker hand misses rows, drawn from the seed).
// Time effects and tutorial hints are reported by an EffectEventAdapter.
//
// With the stand-in publisher kit watched (WatchKit), every advert the kit shows is reported
// and closed by tapping its "Close" button once that shows, whatever the bot was doing; the
// bot's steering finger, lifted for the tap, goes down again after it while the race is on.
// What comes between two levels (an advert, Try again, the cover closing) is reported with the
// level just finished; the next level's number starts with its level_start.
//
// In the menu, before Play, the bot does what a player does between runs. After a level it
// answered with Keep it visits the shelter when the menu shows a "Shelter" button: taps it,
// waits for the shelter to fill its places and for their unlock animations to end (at most
// 3 s), looks, and taps the shelter's "Back", which brings Play back. Then, unless
// AutoplaySettings::buyUpgrades is off, it buys upgrades through their buttons: while any
// upgrade button shows its unlocked look, it taps the cheapest (UpgradeOffers.h) and waits for
// the purchase. A menu without these buttons is passed straight through; a Shelter tap that
// shows no shelter within a second, a shelter whose Back does not bring Play back, or an
// upgrade tap that buys nothing within half a second throws std::runtime_error, as does a menu
// that still sells after a hundred purchases (a price that never grows). Purchases,
// coin bursts and the shelter's moments are reported by an EconomyEventAdapter.
//
// Screenshots: shortly after a level starts, half-way through the time allowed, at its end,
// after every event reported worth one, of the sell-or-keep screen as it is answered, of a
// test advert, of a failed level as "Try again" is pressed, of the menu's upgrades ("menu",
// before buying), of the shelter ("shelter") and of coins landing ("coins", as the first coin
// of a flight arrives; the level's later flights are "coins-2", "coins-3"...); named
// DIR/levelNN-<moment>.png.
#pragma once

#include <cstdint>
#include <string>

#include "app/bot/AutoplayEvents.h"
#include "app/bot/BotFinger.h"
#include "app/bot/EconomyEventAdapter.h"
#include "app/bot/EffectEventAdapter.h"
#include "app/bot/FlowEventAdapter.h"
#include "app/bot/GameEventAdapter.h"
#include "app/bot/GateSteering.h"
#include "app/bot/SellKeepAnswer.h"
#include "app/kit/TestPublisherKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace app {

class RenderTarget;
class SceneRenderer;

struct AutoplaySettings {
    int levels = 1;
    uint64_t seed = 1;
    float fps = 60;
    float levelSeconds = 60;
    // The run's level (from 1) on which the bot steers to fail (GateSteering::seekFailure); 0
    // for none.
    int failLevel = 0;
    std::string screenshotDir;  // "" : none
    // The answer on the sell-or-keep screen.
    SellKeepChoice choice = SellKeepChoice::Auto;
    // Whether the bot buys upgrades in the menu.
    bool buyUpgrades = true;
    // How well the bot steers to the gates it chooses (GateSteering::SetSkill, drawn from seed).
    Skill skill = Skill::Perfect;
};

struct AutoplaySummary {
    int levels = 0;
    uint64_t frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    int screenshots = 0;
    int purchases = 0;
    int64_t moneySpent = 0;
    int coinsThrown = 0;
    int coinsLanded = 0;
    int shelterVisits = 0;
};

class Autoplay {
public:
    // `renderer` and `target` (both or neither) are needed for screenshots.
    Autoplay(engine::Engine& engine, AutoplayEvents& events, AutoplaySettings settings,
             SceneRenderer* renderer = nullptr, RenderTarget* target = nullptr);
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    BotFinger& bot() { return bot_; }
    GateSteering& steering() { return steering_; }
    GameEventAdapter& game() { return game_; }
    EffectEventAdapter& effects() { return effects_; }
    EconomyEventAdapter& economy() { return economy_; }

    // Reports and closes the adverts `kit` shows (nullptr: none watched). The kit must outlive
    // the watch (or this runner).
    void WatchKit(TestPublisherKit* kit);

    // Plays every level. Throws std::runtime_error for an empty build list or a screenshot that
    // can't be written.
    AutoplaySummary Run();

    // Run() a level at a time (benchmarks step it frame by frame): the next level loaded (the
    // first one boots the build list's first scene with the run's seed) and started, its frames
    // while it plays, and its end reported.
    void StartLevel();
    [[nodiscard]] bool LevelPlaying() const;
    void PlayFrame();
    void FinishLevel();
    // The totals as of the last FinishLevel (the clock's seconds only once Run() returns).
    [[nodiscard]] const AutoplaySummary& summary() const { return summary_; }

private:
    void Frame();
    // Frames in `seconds` of play at the run's rate, a part frame counting whole.
    [[nodiscard]] int FramesFor(float seconds) const;
    // Plays frames until `done` holds, at most `maxFrames` of them; whether it held.
    template <class Done>
    bool FramesUntil(Done&& done, uint64_t maxFrames) {
        for (uint64_t played = 0;; ++played) {
            if (done()) return true;
            if (played >= maxFrames) return false;
            Frame();
        }
    }
    // Reports a scene the engine loaded since the last call.
    void ReportSceneLoad();
    // Loads the build list's next scene (a level cut short, or a scene without the game's flow).
    void LoadNextScene();
    // Steps until the scene the game loads after a level it ended has come.
    void WaitForTheGamesNextLevel();
    // Taps the level's Play button when the scene shows one, after the menu's shelter visit and
    // purchases, and waits for the game to start.
    void PressPlay();
    // The menu's Play button, waited for a second; throws when it does not show.
    engine::Vector2 WaitForPlay();
    // The shelter's visit after a kept collectible, when the menu has the shelter. Whether it
    // tapped anything.
    bool VisitTheShelter();
    // The upgrades bought, cheapest first, while the menu offers any. Whether it tapped any.
    bool BuyUpgrades();
    // The first coin of a flight landed: a picture with the rest of it in the air.
    void ShootCoins();
    // In the game's ending, answers the sell-or-keep screen once its buttons have shown for
    // kEndingLookSeconds of game time: a player watches the unboxing before choosing.
    void AnswerTheEnding();
    // Answers the sell-or-keep screen with settings_.choice once the button it takes shows.
    void AnswerSellKeep();
    // While the kit shows an advert: its screenshot once, and a tap on Close once that shows.
    void CloseAdvert();
    // Whether the run takes screenshots (a renderer, a target and a folder).
    [[nodiscard]] bool Shooting() const;
    void Screenshot(int level, const std::string& moment);

    engine::Engine& engine_;
    AutoplayEvents& events_;
    AutoplaySettings settings_;
    SceneRenderer* renderer_;
    RenderTarget* target_;
    BotFinger bot_;
    GateSteering steering_;
    GameEventAdapter game_;
    FlowEventAdapter flow_;
    EffectEventAdapter effects_;
    EconomyEventAdapter economy_;
    AutoplaySummary summary_;
    int nextScene_ = 0;
    // The level playing (from 1), its frames so far, and the frames it is allowed.
    int level_ = 0;
    uint64_t levelFrame_ = 0;
    uint64_t framesPerLevel_ = 0;
    // Frames after a level's start worth a picture.
    uint64_t startShot_ = 0, middleShot_ = 0;
    bool needsLoad_ = true;
    // Whether this level's sell-or-keep screen was answered, and the level frame its buttons
    // were first seen at (0: not yet).
    bool answered_ = false;
    uint64_t answerSeenFrame_ = 0;
    // The level just finished was failed: the next one starts with "Try again".
    bool retry_ = false;
    // A collectible was kept: the next menu visits the shelter.
    bool shelterDue_ = false;
    int shelterVisits_ = 0;
    // Pictures of landing coins taken this level.
    int coinShots_ = 0;
    // Set by the engine's scene-loaded event, reported once the frame's clock is known.
    bool sceneLoaded_ = false;
    // Scenes loaded so far, and the count when the level playing started.
    uint64_t scenesLoaded_ = 0, levelStartLoads_ = 0;
    engine::Listening<engine::Scene&> sceneListener_;
    // The kit watched, the advert shown since its last picture, and a Close tap under way.
    TestPublisherKit* kit_ = nullptr;
    bool advertShotPending_ = false;
    bool closingAdvert_ = false;
    engine::Listening<const TestPublisherKit::Advert&> advertListener_;
};

}  // namespace app
