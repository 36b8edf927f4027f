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
// The game's own moments are reported by a GameEventLines bundle (the lines play and replay print
// too), which also numbers the levels: each scene load begins one, so a level cut short and a
// level tried again are the run's next level. The bot's finger is steered by GateSteering (the
// better gate ahead) through the game's steering response, as well as AutoplaySettings::skill
// lets it (a weaker hand misses rows, drawn from the seed).
//
// When recorded (Record), every frame's step, the bot's finger and taps (through the engine's
// input), and what the bot does to the game beside them (a level cut short and the scene it loads)
// go into a replay (app/replay/ReplayRecorder.h).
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
// Screenshots are named by the screen they show, DIR/levelNN-<moment>.png, each moment at most
// once a level: "run" shortly after the race starts, "middle" half-way through the time allowed,
// "end" at the level's end; "stageN" the first time the run's race shows dog stage N (from its
// second second of race on, so stage 1 is seen running), once a run; the events reported worth
// one ("gate", "obstacle", "fall" for the hit that fails the run, "ending" for the walk to the
// ending point, "dog_down", "unboxing", ...), one picture a frame however many asked for it
// (named after the last); "sellkeep" as the sell-or-keep screen is answered, "cover" as the
// transition cover closes, "advert" for a test advert, "fail" for a failed level's Try again
// screen, "menu" for the menu's upgrades before buying and "upgrades" just after the last
// purchase, "shelter", and "coins" as the first coin of the level's first flight arrives. On the
// first level only: "settings" (the menu's Settings tapped, its panel shot, its Back tapped,
// Play back; a Settings tap that shows no Back within a second, or a Back that doesn't bring
// Play back, throws std::runtime_error) and "paused" (a second into the race the finger lifts and
// the application loses its focus; when a "Paused" label shows within half a second it is shot,
// the focus comes back and the overlay's middle, the screen's centre, is tapped; a pause that
// doesn't go then within a second throws; without one the focus just comes back; the finger goes
// down again either way). A contact sheet given to CollectPictures gets every picture with its
// moment and level as its label.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/bot/AutoplayEvents.h"
#include "app/bot/BotFinger.h"
#include "app/bot/EconomyEventAdapter.h"
#include "app/bot/EffectEventAdapter.h"
#include "app/bot/FlowEventAdapter.h"
#include "app/bot/GameEventAdapter.h"
#include "app/bot/GameEventLines.h"
#include "app/bot/GateSteering.h"
#include "app/bot/SellKeepAnswer.h"
#include "app/kit/TestPublisherKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace app {

class ContactSheet;
class RenderTarget;
class ReplayRecorder;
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

// The level a screenshot tour fails, so that its Fail screen is pictured with the rest: the
// run's third, or its last when the run is shorter, for the levels before it to show a whole
// level loop first; none in a run of one level, whose only level would then show no ending.
[[nodiscard]] int TourFailLevel(int levels);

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
    GameEventLines& lines() { return lines_; }
    GameEventAdapter& game() { return lines_.game(); }
    EffectEventAdapter& effects() { return lines_.effects(); }
    EconomyEventAdapter& economy() { return lines_.economy(); }

    // Writes the run into `recorder` from the next frame on (nullptr: stops); not owned.
    void Record(ReplayRecorder* recorder) { recorder_ = recorder; }

    // Reports and closes the adverts `kit` shows (nullptr: none watched). The kit must outlive
    // the watch (or this runner).
    void WatchKit(TestPublisherKit* kit);
    // Adds every screenshot taken from now on to `sheet` (nullptr: none). The sheet must outlive
    // the run (or this runner).
    void CollectPictures(ContactSheet* sheet) { sheet_ = sheet; }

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
    // The menu's settings panel looked at, on the first level when shooting. Whether it tapped
    // anything.
    bool VisitTheSettings();
    // Taps a menu panel's Back (`panel`: "shelter" or "settings" for the message) and waits a
    // second for Play; throws when it does not come back.
    void BackToPlay(engine::Vector2 back, const char* panel);
    // On the first level's race when shooting, once: the pause the game shows on losing focus.
    void LookAtThePause();
    // The first frame of the race, after its first second, that shows a dog stage the run has
    // not pictured yet.
    void ShootNewStage();
    // The events of the frame worth a picture: one, named after the last not yet shot.
    void ShootRequests();
    // The Fail screen's Try again button, waited for (the screen fades in after the fall has
    // begun); throws when it does not show.
    engine::Vector2 WaitForTryAgain();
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
    // Takes the picture unless `moment` was already shot this level.
    void Screenshot(int level, const std::string& moment);

    engine::Engine& engine_;
    AutoplayEvents& events_;
    AutoplaySettings settings_;
    SceneRenderer* renderer_;
    RenderTarget* target_;
    BotFinger bot_;
    GateSteering steering_;
    GameEventLines lines_;
    ReplayRecorder* recorder_ = nullptr;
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
    // Moments shot this level (a handful), and the dog stages shot this run (a bit each).
    std::vector<std::string> shotMoments_;
    uint32_t stagesShot_ = 0;
    // The dog's stage index as last announced (-1: none yet).
    int stage_ = -1;
    // The game time that stage was announced at.
    double stageTime_ = 0;
    engine::Listening<const game::RunEvents::StageChanged&> stageListener_;
    // Whether the cover was up after the last frame (a picture as it closes).
    bool coverWasUp_ = false;
    // The first level's looks at the settings and the pause, done.
    bool settingsSeen_ = false, pauseSeen_ = false;
    ContactSheet* sheet_ = nullptr;
    // The kit watched, the advert shown since its last picture, and a Close tap under way.
    TestPublisherKit* kit_ = nullptr;
    bool advertShotPending_ = false;
    bool closingAdvert_ = false;
    engine::Listening<const TestPublisherKit::Advert&> advertListener_;
};

}  // namespace app
