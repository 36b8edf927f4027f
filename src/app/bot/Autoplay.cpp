#include "app/bot/Autoplay.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "app/bot/ButtonPress.h"
#include "app/bot/UpgradeOffers.h"
#include "app/kit/TestPublisherKit.h"
#include "app/render/RenderTarget.h"
#include "app/render/SceneRenderer.h"
#include "app/session/GameHooks.h"
#include "engine/core/Random.h"
#include "game/ending/SkinData.h"
#include "game/framework/SaveData.h"

namespace app {

Autoplay::Autoplay(engine::Engine& engine, AutoplayEvents& events, AutoplaySettings settings,
                   SceneRenderer* renderer, RenderTarget* target)
    : engine_(engine),
      events_(events),
      settings_(std::move(settings)),
      renderer_(renderer),
      target_(target),
      game_(events),
      flow_(events, game_),
      effects_(events),
      economy_(events) {
    steering_.SetSkill(settings_.skill, settings_.seed);
    bot_.chooseVelocity = [this](engine::Engine& e, float dt) {
        return steering_.FingerVelocity(e, dt);
    };
    bot_.chooseSpeedLimit = [this](engine::Engine& e, float dt) {
        return steering_.FingerSpeedLimit(e, dt);
    };
    sceneListener_.Listen(engine_.sceneLoaded(), [this](engine::Scene&) {
        sceneLoaded_ = true;
        ++scenesLoaded_;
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
    if (steering && !flow_.ending()) bot_.Press(engine_);
    closingAdvert_ = false;
}

void Autoplay::ReportSceneLoad() {
    if (!sceneLoaded_) return;
    sceneLoaded_ = false;
    engine::Scene& scene = engine_.activeScene();
    events_.Report("scene_loaded", {{"scene", scene.name()},
                                    {"index", scene.buildIndex()},
                                    {"objects", static_cast<int64_t>(scene.roots().size())}});
}

void Autoplay::Frame() {
    const float dt = 1.0f / settings_.fps;
    bot_.Step(engine_, dt);
    engine_.Step(dt);
    ++summary_.frames;
    events_.SetClock(engine_.time().frameCount, engine_.time().time);
    ReportSceneLoad();
    if (economy_.TakeFirstCoinArrival()) ShootCoins();
    if (kit_ && kit_->advertShowing()) CloseAdvert();
}

void Autoplay::ShootCoins() {
    if (!Shooting()) return;
    std::string moment = "coins";
    if (++coinShots_ > 1) {
        moment += '-';
        moment += std::to_string(coinShots_);
    }
    Screenshot(level_, moment);
}

int Autoplay::FramesFor(float seconds) const {
    return static_cast<int>(std::ceil(seconds * settings_.fps));
}

void Autoplay::LoadNextScene() {
    engine_.LoadScene(nextScene_);
    nextScene_ = (nextScene_ + 1) % static_cast<int>(engine_.buildList().size());
    Frame();  // the load happens at the end of this frame
}

void Autoplay::WaitForTheGamesNextLevel() {
    if (retry_) {
        // The Fail screen fades in after the fall has begun.
        const auto frame = [this] { Frame(); };
        const std::optional<engine::Vector2> again =
            WaitForLabelledButton(engine_, "Try again", frame, FramesFor(5));
        if (!again)
            throw std::runtime_error("the game failed level " + std::to_string(level_) +
                                     " but shows no Try again button");
        Screenshot(level_, "try-again");
        events_.Report("press", {{"button", "Try again"}, {"level", level_}});
        Tap(*again, BotFinger::kFingerId, frame);
    }
    if (!FramesUntil([this] { return scenesLoaded_ != levelStartLoads_; }, framesPerLevel_))
        throw std::runtime_error("the game ended level " + std::to_string(level_) +
                                 " but loaded no next level within " +
                                 std::to_string(settings_.levelSeconds) + " s");
}

void Autoplay::PressPlay() {
    const auto hasMenu = [this] { return flow_.flowing() || FindLabelledButton(engine_, "Play"); };
    // The scene's first frame starts its components, and the game's states enter the menu; with
    // neither states nor a menu then, the level runs at once.
    if (!hasMenu()) {
        Frame();
        if (!hasMenu()) return;
    }
    // A player waits for the cover to lift before looking at the menu.
    FramesUntil([this] { return !flow_.coverUp(); }, FramesFor(2));
    // Once Play shows, the menu has faded in with everything on it.
    engine::Vector2 play = WaitForPlay();
    // Both run: a shelter visited still leaves the upgrades to buy.
    const bool visited = VisitTheShelter();
    const bool bought = BuyUpgrades();
    // What was tapped may have moved or faded the menu: Play is looked for again.
    if (visited || bought) play = WaitForPlay();
    events_.Report("press", {{"button", "Play"}, {"level", level_}});
    const auto frame = [this] { Frame(); };
    Tap(play, BotFinger::kFingerId, frame);
    if (!FramesUntil([this] { return flow_.inGame(); }, FramesFor(1)))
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
    const int fills = economy_.shelterFills();
    events_.Report("press", {{"button", "Shelter"}, {"level", level_}});
    Tap(*shelter, BotFinger::kFingerId, frame);
    if (!FramesUntil([&] { return economy_.shelterFills() != fills; }, second))
        throw std::runtime_error("tapping Shelter in level " + level +
                                 "'s menu showed no shelter within a second");
    // The places just unlocked play their animation before the picture; a player waits for
    // them, though not for ever.
    FramesUntil([this] { return economy_.shelterUnlocks() >= economy_.lastShelter().unlocking; },
                FramesFor(3));
    Screenshot(level_, "shelter");
    ++shelterVisits_;
    const std::optional<engine::Vector2> back =
        WaitForLabelledButton(engine_, "Back", frame, second);
    if (!back) throw std::runtime_error("level " + level + "'s shelter shows no Back button");
    events_.Report("press", {{"button", "Back"}, {"level", level_}});
    Tap(*back, BotFinger::kFingerId, frame);
    if (!WaitForLabelledButton(engine_, "Play", frame, second))
        throw std::runtime_error("pressing Back in level " + level +
                                 "'s shelter did not bring the menu's Play button back");
    return true;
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
        if (!offer) return bought > 0;
        if (bought == kMaxPurchasesPerMenu)
            throw std::runtime_error("level " + std::to_string(level_) +
                                     "'s menu kept selling upgrades");
        // Copied: the tap may reload what the views look at.
        const std::string title(offer->title);
        const int purchases = economy_.purchases();
        events_.Report(
            "press",
            {{"button", title}, {"key", offer->key}, {"price", offer->price}, {"level", level_}});
        Tap(offer->point, BotFinger::kFingerId, frame);
        if (!FramesUntil([&] { return economy_.purchases() != purchases; }, halfSecond))
            throw std::runtime_error("tapping the upgrade " + title + " in level " +
                                     std::to_string(level_) +
                                     "'s menu bought nothing within half a second");
    }
}

void Autoplay::AnswerTheEnding() {
    // Looked for only once the game is in its ending: the frames of the race look for nothing.
    if (!flow_.ending() || answered_) return;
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
    if (!FramesUntil([this] { return !flow_.ending(); }, static_cast<uint64_t>(settings_.fps)))
        throw std::runtime_error("pressing " + std::string(press->button) +
                                 " did not answer level " + std::to_string(level_) +
                                 "'s sell-or-keep screen");
    // The collectible's flags as the answer left them; no key, no flags.
    const std::string& drawnKey = game_.drawnKey();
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
    char name[64];
    std::snprintf(name, sizeof name, "level%02d-%s.png", level, moment.c_str());
    const std::string path = (std::filesystem::path(settings_.screenshotDir) / name).string();
    target_->Bind();
    renderer_->Render(engine_);
    if (std::string reason; !target_->Read().WritePng(path, &reason))
        throw std::runtime_error("cannot write the screenshot " + path + ": " + reason);
    ++summary_.screenshots;
    events_.Report("screenshot", {{"file", path}});
}

void Autoplay::StartLevel() {
    const int scenes = static_cast<int>(engine_.buildList().size());
    if (scenes == 0) throw std::runtime_error("the content's build list has no scene to play");
    // What happens between two levels (the finished one's advert, its Try again, the cover
    // closing) is told with the finished level; the next one begins once its scene has come.
    const auto begin = [this] {
        ++level_;
        levelFrame_ = 0;
        answered_ = false;
        answerSeenFrame_ = 0;
        coinShots_ = 0;
        game_.BeginLevel(level_);
        flow_.BeginLevel(level_);
        steering_.seekFailure = level_ == settings_.failLevel;
        effects_.BeginLevel(level_);
        economy_.BeginLevel(level_);
    };
    if (level_ == 0) {
        begin();
        engine::Random::InitState(settings_.seed);
        framesPerLevel_ = static_cast<uint64_t>(std::ceil(settings_.levelSeconds * settings_.fps));
        startShot_ = static_cast<uint64_t>(std::max(1.0f, 0.5f * settings_.fps));
        middleShot_ = std::max<uint64_t>(startShot_ + 1, framesPerLevel_ / 2);
        engine_.Boot(0);
        nextScene_ = 1 % scenes;
    } else {
        if (needsLoad_)
            LoadNextScene();
        else
            WaitForTheGamesNextLevel();
        begin();
    }
    levelStartLoads_ = scenesLoaded_;
    events_.SetClock(engine_.time().frameCount, engine_.time().time);
    ReportSceneLoad();
    if (const std::optional<int> number = GameLevelNumber(engine_))
        events_.Report("level_start", {{"level", level_},
                                       {"scene", engine_.activeScene().name()},
                                       {"level_number", *number}});
    else
        events_.Report("level_start", {{"level", level_}, {"scene", engine_.activeScene().name()}});
    game_.StartLevel(engine_);
    events_.ClearLevelEnd();
    PressPlay();
    bot_.Press(engine_);
}

bool Autoplay::LevelPlaying() const {
    // With the game's states the track's end is not the level's: the game says when it is over.
    const bool trackEnds = game_.trackEnded() && !flow_.flowing();
    return !events_.levelEnded() && !trackEnds && levelFrame_ < framesPerLevel_;
}

void Autoplay::PlayFrame() {
    Frame();
    ++levelFrame_;
    AnswerTheEnding();
    if (levelFrame_ == startShot_) Screenshot(level_, "start");
    if (levelFrame_ == middleShot_) Screenshot(level_, "middle");
    if (!events_.screenshotRequested()) return;
    if (!Shooting()) {
        events_.ClearScreenshotRequests();
        return;
    }
    // Named by frame and kind; a second event of a kind in one frame gets its own file.
    int n = 0;
    for (const std::string& kind : events_.TakeScreenshotRequests()) {
        // Taken below, as the level's "end".
        if (kind == "level_end" || kind == "track_end") continue;
        // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) on the chained '+'.
        std::string moment = "f";
        moment += std::to_string(levelFrame_);
        moment += '-';
        moment += kind;
        if (n++) {
            moment += '-';
            moment += std::to_string(n);
        }
        Screenshot(level_, moment);
    }
}

void Autoplay::FinishLevel() {
    // A level the game ended goes on by the game's own hand; one that reached the end of its
    // track without the game's states, or ran out of time, is ended here, and the build list's
    // next scene loaded.
    needsLoad_ = !events_.levelEnded();
    retry_ = flow_.failed();
    if (needsLoad_) game_.EndLevel(game_.trackEnded() ? "track_end" : "time");
    events_.ClearScreenshotRequests();
    Screenshot(level_, "end");
    bot_.Release(engine_);
    Frame();
    ++summary_.levels;
    summary_.purchases = economy_.purchases();
    summary_.moneySpent = economy_.moneySpent();
    summary_.coinsThrown = economy_.coinsThrown();
    summary_.coinsLanded = economy_.coinsLanded();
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
