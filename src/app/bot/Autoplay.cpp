#include "app/bot/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "app/bot/ButtonPress.h"
#include "app/bot/UpgradeOffers.h"
#include "app/kit/TestPublisherKit.h"
#include "app/render/ContactSheet.h"
#include "app/render/RenderTarget.h"
#include "app/render/SceneRenderer.h"
#include "app/replay/ReplayRecorder.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "game/ending/SkinData.h"
#include "game/framework/SaveData.h"

namespace app {

namespace {

// How long a new dog stage takes to grow in, and a little more.
constexpr float kStageGrowSeconds = 0.6f;

// The picture's name for a moment the events asked for: what the screen shows.
std::string_view MomentOf(std::string_view kind) {
    if (kind == "ending_start") return "ending";
    // "fail" is the Fail screen's own picture; this is the hit that fails the run.
    if (kind == "fail") return "fall";
    return kind;
}

}  // namespace

int TourFailLevel(int levels) {
    return levels < 2 ? 0 : std::min(levels, 3);
}

Autoplay::Autoplay(engine::Engine& engine, AutoplayEvents& events, AutoplaySettings settings,
                   SceneRenderer* renderer, RenderTarget* target)
    : engine_(engine),
      events_(events),
      settings_(std::move(settings)),
      renderer_(renderer),
      target_(target),
      lines_(events) {
    steering_.SetSkill(settings_.skill, settings_.seed);
    bot_.chooseVelocity = [this](engine::Engine& e, float dt) {
        return steering_.FingerVelocity(e, dt);
    };
    bot_.chooseSpeedLimit = [this](engine::Engine& e, float dt) {
        return steering_.FingerSpeedLimit(e, dt);
    };
    stageListener_.Listen(game::RunEvents::stageChanged(),
                          [this](const game::RunEvents::StageChanged& e) {
                              stage_ = e.index;
                              stageTime_ = engine_.time().time;
                          });
}

void Autoplay::WatchKit(TestPublisherKit* kit) {
    advertListener_.Stop();
    kit_ = kit;
    advertShotPending_ = false;
    if (!kit_) return;
    advertListener_.Listen(kit_->advertShown(), [this](const TestPublisherKit::Advert& a) {
        events_.Report("advert", {{"kind", TestPublisherKit::KindName(a.kind)},
                                  {"placement", a.placement},
                                  {"level", level_}});
        advertShotPending_ = true;
    });
}

void Autoplay::CloseAdvert() {
    if (closingAdvert_) return;  // the frames of the tap itself
    if (advertShotPending_) {
        advertShotPending_ = false;
        Screenshot(level_, "advert");
    }
    const engine::SceneObject* button = kit_->closeButton();
    if (!button) return;
    const std::optional<engine::Vector2> close = ButtonPoint(engine_, *button);
    if (!close) return;
    closingAdvert_ = true;
    const bool steering = bot_.down();
    bot_.Release(engine_);
    events_.Report("press", {{"button", "Close"}, {"level", level_}});
    Tap(*close, BotFinger::kFingerId, [this] { Frame(); });
    // Back on the race; a finger put down on the ending's screen would press what is there.
    if (steering && !lines_.flow().ending()) bot_.Press(engine_);
    closingAdvert_ = false;
}

void Autoplay::Frame() {
    const float dt = 1.0f / settings_.fps;
    bot_.Step(engine_, dt);
    if (recorder_) recorder_->BeforeStep(dt);
    engine_.Step(dt);
    ++summary_.frames;
    lines_.AfterFrame();
    if (lines_.economy().TakeFirstCoinArrival()) ShootCoins();
    const bool coverUp = lines_.flow().coverUp();
    if (coverUp && !coverWasUp_) Screenshot(level_, "cover");
    coverWasUp_ = coverUp;
    if (kit_ && kit_->advertShowing()) CloseAdvert();
}

void Autoplay::ShootCoins() {
    Screenshot(level_, "coins");
}

int Autoplay::FramesFor(float seconds) const {
    return static_cast<int>(std::ceil(seconds * settings_.fps));
}

void Autoplay::LoadNextScene() {
    if (recorder_) recorder_->LoadScene(nextScene_);
    engine_.LoadScene(nextScene_);
    nextScene_ = (nextScene_ + 1) % static_cast<int>(engine_.buildList().size());
    Frame();  // the load happens at the end of this frame
}

engine::Vector2 Autoplay::WaitForTryAgain() {
    const std::optional<engine::Vector2> again = WaitForLabelledButton(
        engine_, "Try again", [this] { Frame(); }, FramesFor(5));
    if (!again)
        throw std::runtime_error("the game failed level " + std::to_string(level_) +
                                 " but shows no Try again button");
    return *again;
}

void Autoplay::WaitForTheGamesNextLevel() {
    if (retry_) {
        const engine::Vector2 again = WaitForTryAgain();
        events_.Report("press", {{"button", "Try again"}, {"level", level_}});
        Tap(again, BotFinger::kFingerId, [this] { Frame(); });
    }
    if (!FramesUntil([this] { return lines_.level() != level_; }, framesPerLevel_))
        throw std::runtime_error("the game ended level " + std::to_string(level_) +
                                 " but loaded no next level within " +
                                 std::to_string(settings_.levelSeconds) + " s");
}

void Autoplay::PressPlay() {
    const auto hasMenu = [this] {
        return lines_.flow().flowing() || FindLabelledButton(engine_, "Play");
    };
    // The scene's first frame starts its components, and the game's states enter the menu; with
    // neither states nor a menu then, the level runs at once.
    if (!hasMenu()) {
        Frame();
        if (!hasMenu()) return;
    }
    // A player waits for the cover to lift before looking at the menu.
    FramesUntil([this] { return !lines_.flow().coverUp(); }, FramesFor(2));
    // Once Play shows, the menu has faded in with everything on it.
    engine::Vector2 play = WaitForPlay();
    // Both run: a shelter visited still leaves the upgrades to buy.
    const bool visited = VisitTheShelter();
    const bool looked = VisitTheSettings();
    const bool bought = BuyUpgrades();
    // What was tapped may have moved or faded the menu: Play is looked for again.
    if (visited || looked || bought) play = WaitForPlay();
    events_.Report("press", {{"button", "Play"}, {"level", level_}});
    const auto frame = [this] { Frame(); };
    Tap(play, BotFinger::kFingerId, frame);
    if (!FramesUntil([this] { return lines_.flow().inGame(); }, FramesFor(1)))
        throw std::runtime_error("pressing Play did not start level " + std::to_string(level_));
}

engine::Vector2 Autoplay::WaitForPlay() {
    // A menu that comes at all shows within a second of its scene.
    const std::optional<engine::Vector2> play = WaitForLabelledButton(
        engine_, "Play", [this] { Frame(); }, FramesFor(1));
    if (!play)
        throw std::runtime_error("level " + std::to_string(level_) +
                                 " shows no Play button to start it");
    return *play;
}

bool Autoplay::VisitTheShelter() {
    if (!shelterDue_) return false;
    shelterDue_ = false;
    const std::optional<engine::Vector2> shelter = FindLabelledButton(engine_, "Shelter");
    if (!shelter) return false;  // a menu without the shelter
    const auto frame = [this] { Frame(); };
    const int second = FramesFor(1);
    const std::string level = std::to_string(level_);
    const EconomyEventAdapter& economy = lines_.economy();
    const int fills = economy.shelterFills();
    events_.Report("press", {{"button", "Shelter"}, {"level", level_}});
    Tap(*shelter, BotFinger::kFingerId, frame);
    if (!FramesUntil([&] { return economy.shelterFills() != fills; }, second))
        throw std::runtime_error("tapping Shelter in level " + level +
                                 "'s menu showed no shelter within a second");
    // The places just unlocked play their animation before the picture; a player waits for
    // them, though not for ever.
    FramesUntil([&] { return economy.shelterUnlocks() >= economy.lastShelter().unlocking; },
                FramesFor(3));
    Screenshot(level_, "shelter");
    ++shelterVisits_;
    const std::optional<engine::Vector2> back =
        WaitForLabelledButton(engine_, "Back", frame, second);
    if (!back) throw std::runtime_error("level " + level + "'s shelter shows no Back button");
    BackToPlay(*back, "shelter");
    return true;
}

bool Autoplay::VisitTheSettings() {
    if (level_ != 1 || settingsSeen_ || !Shooting()) return false;
    settingsSeen_ = true;
    const std::optional<engine::Vector2> settings = FindLabelledButton(engine_, "Settings");
    if (!settings) return false;  // a menu without them
    const auto frame = [this] { Frame(); };
    const int second = FramesFor(1);
    events_.Report("press", {{"button", "Settings"}, {"level", level_}});
    Tap(*settings, BotFinger::kFingerId, frame);
    // The panel's rows vary; its Back is what every one of them has.
    const std::optional<engine::Vector2> back =
        WaitForLabelledButton(engine_, "Back", frame, second);
    if (!back)
        throw std::runtime_error(
            "tapping Settings in level 1's menu showed no settings panel "
            "with a Back button within a second");
    Screenshot(level_, "settings");
    BackToPlay(*back, "settings");
    return true;
}

void Autoplay::BackToPlay(engine::Vector2 back, const char* panel) {
    events_.Report("press", {{"button", "Back"}, {"level", level_}});
    const auto frame = [this] { Frame(); };
    Tap(back, BotFinger::kFingerId, frame);
    if (!WaitForLabelledButton(engine_, "Play", frame, FramesFor(1)))
        throw std::runtime_error("pressing Back in level " + std::to_string(level_) + "'s " +
                                 panel + " did not bring the menu's Play button back");
}

void Autoplay::LookAtThePause() {
    pauseSeen_ = true;
    const auto frame = [this] { Frame(); };
    bot_.Release(engine_);
    engine_.SetFocused(false);
    const bool paused =
        FramesUntil([this] { return LabelShows(engine_, "Paused"); }, FramesFor(0.5f));
    if (paused) Screenshot(level_, "paused");
    engine_.SetFocused(true);
    if (paused) {
        const engine::Vector2 middle{engine::Screen::width() * 0.5f,
                                     engine::Screen::height() * 0.5f};
        Tap(middle, BotFinger::kFingerId, frame);
        if (!FramesUntil([this] { return !LabelShows(engine_, "Paused"); }, FramesFor(1)))
            throw std::runtime_error(
                "tapping the Paused overlay in level 1 did not resume the "
                "game within a second");
    }
    bot_.Press(engine_);
}

void Autoplay::ShootNewStage() {
    // The first second of a race is the level's own; a stage seen then is seen again after.
    if (stage_ < 0 || stage_ >= 32 || levelFrame_ < static_cast<uint64_t>(FramesFor(1))) return;
    // The new dog grows in over half a second of game time (slowed by the stage's slow motion);
    // the picture shows it grown.
    if (engine_.time().time < stageTime_ + kStageGrowSeconds) return;
    const uint32_t bit = uint32_t{1} << stage_;
    if (stagesShot_ & bit) return;
    const bool racing =
        !lines_.game().trackEnded() &&
        (!lines_.flow().flowing() || (lines_.flow().inGame() && !lines_.flow().ending()));
    if (!racing) return;
    stagesShot_ |= bit;
    Screenshot(level_, "stage" + std::to_string(stage_ + 1));
}

void Autoplay::ShootRequests() {
    // Stage changes get their own pictures (ShootNewStage), the level's end its "end".
    std::string_view moment;
    for (const std::string& kind : events_.screenshotRequests()) {
        if (kind == "level_end" || kind == "track_end" || kind == "stage") continue;
        const std::string_view m = MomentOf(kind);
        if (std::find(shotMoments_.begin(), shotMoments_.end(), m) == shotMoments_.end())
            moment = m;
    }
    if (!moment.empty()) Screenshot(level_, std::string(moment));
    events_.ClearScreenshotRequests();
}

bool Autoplay::BuyUpgrades() {
    if (!UpgradeButtonsShow(engine_)) return false;
    Screenshot(level_, "menu");
    if (!settings_.buyUpgrades) return false;
    const auto frame = [this] { Frame(); };
    const int halfSecond = FramesFor(0.5f);
    // Prices grow with every level bought; a menu still selling after this many has a price
    // that does not, and would keep the bot buying for ever.
    constexpr int kMaxPurchasesPerMenu = 100;
    for (int bought = 0;; ++bought) {
        const std::optional<UpgradeOffer> offer = CheapestUpgrade(FindUpgradeOffers(engine_));
        if (!offer) {
            if (bought > 0) Screenshot(level_, "upgrades");
            return bought > 0;
        }
        if (bought == kMaxPurchasesPerMenu)
            throw std::runtime_error("level " + std::to_string(level_) +
                                     "'s menu kept selling upgrades");
        // Copied: the tap may reload what the views look at.
        const std::string title(offer->title);
        const int purchases = lines_.economy().purchases();
        events_.Report(
            "press",
            {{"button", title}, {"key", offer->key}, {"price", offer->price}, {"level", level_}});
        Tap(offer->point, BotFinger::kFingerId, frame);
        if (!FramesUntil([&] { return lines_.economy().purchases() != purchases; }, halfSecond))
            throw std::runtime_error("tapping the upgrade " + title + " in level " +
                                     std::to_string(level_) +
                                     "'s menu bought nothing within half a second");
    }
}

void Autoplay::AnswerTheEnding() {
    // Looked for only once the game is in its ending: the frames of the race look for nothing.
    if (!lines_.flow().ending() || answered_) return;
    // Looked for until they show, then not again until the look is over.
    if (answerSeenFrame_ == 0) {
        if (!FindSellKeepButtons(engine_).any()) return;
        answerSeenFrame_ = levelFrame_;
    }
    constexpr float kEndingLookSeconds = 2.0f;
    if (static_cast<float>(levelFrame_ - answerSeenFrame_) < kEndingLookSeconds * settings_.fps)
        return;
    AnswerSellKeep();
}

void Autoplay::AnswerSellKeep() {
    const std::optional<SellKeepPress> press =
        ChooseSellKeepPress(settings_.choice, FindSellKeepButtons(engine_));
    if (!press) return;
    Screenshot(level_, "sellkeep");
    answered_ = true;
    // Owned keeps nothing new: only a Keep adds to the shelter.
    shelterDue_ = press->button == "Keep";
    events_.Report("press", {{"button", press->button}, {"level", level_}});
    bot_.Release(engine_);
    Tap(press->point, BotFinger::kFingerId, [this] { Frame(); });
    // The click reaches the game with the frame after the finger's release; its answer is in
    // once the game leaves its ending (within a second).
    if (!FramesUntil([this] { return !lines_.flow().ending(); },
                     static_cast<uint64_t>(settings_.fps)))
        throw std::runtime_error("pressing " + std::string(press->button) +
                                 " did not answer level " + std::to_string(level_) +
                                 "'s sell-or-keep screen");
    // The collectible's flags as the answer left them; no key, no flags.
    const std::string& drawnKey = lines_.game().drawnKey();
    std::vector<AutoplayEvents::Field> fields{
        {"choice", press->answer}, {"button", press->button}, {"level", level_}, {"key", drawnKey}};
    if (!drawnKey.empty()) {
        const auto flag = [](const std::string& key) {
            return game::SaveData::GetBool(key, false);
        };
        fields.emplace_back("owned", flag(drawnKey));
        fields.emplace_back("answered", flag(game::SkinData::HasInteractedKeyOf(drawnKey)));
        fields.emplace_back("just_unlocked", flag(game::SkinData::JustUnlockedKeyOf(drawnKey)));
    }
    events_.ReportFields("answer", fields);
}

bool Autoplay::Shooting() const {
    return renderer_ && target_ && !settings_.screenshotDir.empty();
}

void Autoplay::Screenshot(int level, const std::string& moment) {
    if (!Shooting()) return;
    if (std::find(shotMoments_.begin(), shotMoments_.end(), moment) != shotMoments_.end()) return;
    shotMoments_.push_back(moment);
    char name[64];
    std::snprintf(name, sizeof name, "level%02d-%s.png", level, moment.c_str());
    const std::string path = (std::filesystem::path(settings_.screenshotDir) / name).string();
    target_->Bind();
    renderer_->Render(engine_);
    const FrameImage image = target_->Read();
    if (std::string reason; !image.WritePng(path, &reason))
        throw std::runtime_error("cannot write the screenshot " + path + ": " + reason);
    if (sheet_) {
        std::string label = moment;
        label += "\nlevel ";
        label += std::to_string(level);
        sheet_->Add(image, label);
    }
    ++summary_.screenshots;
    events_.Report("screenshot", {{"file", path}});
}

void Autoplay::StartLevel() {
    const int scenes = static_cast<int>(engine_.buildList().size());
    if (scenes == 0) throw std::runtime_error("the content's build list has no scene to play");
    // What happens between two levels (the finished one's advert, its Try again, the cover
    // closing) is told with the finished level; the next one begins once its scene has come.
    if (level_ == 0) {
        engine::Random::InitState(settings_.seed);
        steering_.SeedDraws(settings_.seed);
        framesPerLevel_ = static_cast<uint64_t>(std::ceil(settings_.levelSeconds * settings_.fps));
        startShot_ = static_cast<uint64_t>(std::max(1.0f, 0.5f * settings_.fps));
        middleShot_ = std::max<uint64_t>(startShot_ + 1, framesPerLevel_ / 2);
        lines_.Boot(engine_);
        nextScene_ = 1 % scenes;
    } else if (needsLoad_) {
        LoadNextScene();
    } else {
        WaitForTheGamesNextLevel();
    }
    level_ = lines_.level();
    levelFrame_ = 0;
    answered_ = false;
    answerSeenFrame_ = 0;
    shotMoments_.clear();
    steering_.seekFailure = level_ == settings_.failLevel;
    events_.ClearLevelEnd();
    PressPlay();
    bot_.Press(engine_);
}

bool Autoplay::LevelPlaying() const {
    // With the game's states the track's end is not the level's: the game says when it is over.
    const bool trackEnds = lines_.game().trackEnded() && !lines_.flow().flowing();
    return !events_.levelEnded() && !trackEnds && levelFrame_ < framesPerLevel_;
}

void Autoplay::PlayFrame() {
    Frame();
    ++levelFrame_;
    AnswerTheEnding();
    if (!Shooting()) {
        events_.ClearScreenshotRequests();
        return;
    }
    if (levelFrame_ == startShot_) Screenshot(level_, "run");
    if (levelFrame_ == middleShot_) Screenshot(level_, "middle");
    if (level_ == 1 && !pauseSeen_ && levelFrame_ == static_cast<uint64_t>(FramesFor(1)) &&
        lines_.flow().inGame() && !lines_.game().trackEnded())
        LookAtThePause();
    ShootNewStage();
    if (events_.screenshotRequested()) ShootRequests();
}

void Autoplay::FinishLevel() {
    // A level the game ended goes on by the game's own hand; one that reached the end of its
    // track without the game's states, or ran out of time, is ended here, and the build list's
    // next scene loaded.
    needsLoad_ = !events_.levelEnded();
    retry_ = lines_.flow().failed();
    if (needsLoad_) {
        const char* reason = lines_.game().trackEnded() ? "track_end" : "time";
        if (recorder_) recorder_->EndLevel(reason);
        lines_.game().EndLevel(reason);
    }
    events_.ClearScreenshotRequests();
    Screenshot(level_, "end");
    bot_.Release(engine_);
    Frame();
    // The Fail screen is pictured with its level, even the run's last (Try again is pressed
    // only for a next one).
    if (retry_ && Shooting()) {
        WaitForTryAgain();
        Screenshot(level_, "fail");
    }
    ++summary_.levels;
    const EconomyEventAdapter& economy = lines_.economy();
    summary_.purchases = economy.purchases();
    summary_.moneySpent = economy.moneySpent();
    summary_.coinsThrown = economy.coinsThrown();
    summary_.coinsLanded = economy.coinsLanded();
    summary_.shelterVisits = shelterVisits_;
}

AutoplaySummary Autoplay::Run() {
    if (engine_.buildList().empty())
        throw std::runtime_error("the content's build list has no scene to play");
    if (!settings_.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(settings_.screenshotDir, ec);
        if (ec)
            throw std::runtime_error("cannot create the screenshot folder " +
                                     settings_.screenshotDir + ": " + ec.message());
    }
    const auto wallStart = std::chrono::steady_clock::now();
    while (level_ < settings_.levels) {
        StartLevel();
        while (LevelPlaying()) PlayFrame();
        FinishLevel();
    }
    summary_.gameSeconds = engine_.time().time;
    summary_.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return summary_;
}

}  // namespace app
