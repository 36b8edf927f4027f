/*
 * Turns the game's kit calls into analytics lines and test adverts. Each recorded call goes
 * through Write, which builds one JSON line, hands it to Put for the file and then announces it to
 * listeners. An advert passes from Show to the panel, whose callbacks come back later as Opened
 * and Closed; the kind and placement kept in between decide which game event is raised. Panel and
 * banner are each remembered with the engine they were built in, and are built again when another
 * engine is running.
 */
#include "app/kit/TestPublisherKit.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "app/kit/AnalyticsLine.h"
#include "app/kit/KitUi.h"
#include "app/kit/TestAdvertPanel.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace app {

namespace al = analytics;

namespace {

// Below the advert's own order (1000 - 100 = 900), so an advert covers the banner.
constexpr int kBannerSortingOrder = TestAdvertPanel::kSortingOrder - 100;
constexpr float kBannerHeight = 0.08f;  // of the screen

// UTC, ISO 8601 with milliseconds: 2026-12-24T10:31:02.123Z.
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // Seconds and milliseconds come from one clock reading, so they can't disagree at a second's
    // edge: 1500 ms gives second 1 and .500.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(ms % 1000));
    return text;
}

// Each channel is clamped to 0..1 before scaling, and one that isn't finite counts as 0, so it
// always fits two hex digits. For example 0.5 becomes 127.5, rounds to 128 and prints as 80.
std::string HexColor(engine::Color c) {
    const auto byte = [](float v) {
        return static_cast<int>(
            std::lround(engine::Mathf::Clamp01(std::isfinite(v) ? v : 0) * 255));
    };
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b),
                  byte(c.a));
    return text;
}

engine::SceneObject& BuildBanner(engine::Engine& engine, engine::Color color) {
    engine::Engine::CreationScope scope(engine);
    engine::SceneObject& root = kit_ui::OverlayCanvas(engine, "TestBanner", kBannerSortingOrder);
    engine::SceneObject& strip =
        kit_ui::Element(engine, "Strip", root.transform(), {0, 0}, {1, kBannerHeight});
    // Opaque, as a banner is drawn; it takes the presses on itself only.
    color.a = 1;
    strip.AddComponent<engine::Image>().SetColor(color);
    auto& label = kit_ui::Label(engine, "Label", strip.transform(), {0, 0}, {1, 1}, 44);
    label.SetText("Test banner");
    // Picks the label colour that stands out on the strip: pure green weighs 0.7152 and gets black
    // text, pure red weighs 0.2126 and gets white.
    const float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
    label.SetColor(luminance > 0.5f ? engine::Color::black() : engine::Color::white());
    return root;
}

}  // namespace

const char* TestPublisherKit::KindName(AdvertKind kind) {
    return kind == AdvertKind::Rewarded ? al::kRewarded : al::kInterstitial;
}

TestPublisherKit::TestPublisherKit(KitSettings settings) : settings_(std::move(settings)) {
    // With AfterSeconds the first advert has to load too, counted from the kit's construction. The
    // other modes never read this time.
    readyAt_ = Now() + (settings_.availability.mode == AdsAvailability::Mode::AfterSeconds
                            ? settings_.availability.seconds
                            : 0);
    if (!settings_.analyticsPath.empty()) {
        const std::filesystem::path path(settings_.analyticsPath);
        std::error_code ec;
        // An error here is dropped on purpose: if the folder is missing, the open below fails and
        // reports it.
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        // Append mode with reading, because the last byte of an earlier session has to be looked
        // at; a missing file is created.
        file_ = std::fopen(settings_.analyticsPath.c_str(), "a+");
        if (!file_)
            throw std::runtime_error("cannot write the analytics file " + settings_.analyticsPath +
                                     ": " + std::strerror(errno));
        // A line cut off by a crash would otherwise swallow this session's first one.
        const bool cutOff = std::fseek(file_, -1, SEEK_END) == 0 && std::fgetc(file_) != '\n';
        std::fseek(file_, 0, SEEK_END);  // from reading to writing
        // Only a last byte other than a newline gets one. In an empty file the seek to one byte
        // before the end fails, so a new file starts directly with its first line.
        if (cutOff) Put("\n");
    }
    // Both are kept as members because sessionStarted() hands out a reference and a view into
    // them. The arguments are copied into Write, not moved, for the same reason.
    sessionArgs_ = {{al::kAds, settings_.ads}, {al::kAvailable, settings_.availability.ToString()}};
    sessionLine_ = Write(al::kSessionStarted, sessionArgs_);
}

TestPublisherKit::~TestPublisherKit() {
    // The panel may outlive the kit in an engine that goes on: it must not call back.
    if (TestAdvertPanel* panel = panel_.get()) {
        panel->onOpened = nullptr;
        panel->onClosed = nullptr;
    }
    if (file_) std::fclose(file_);
}

double TestPublisherKit::Now() {
    // Real time, so the wait for an advert goes on while the game's time scale is 0.
    return engine::Time::State().realtimeSinceStartup;
}

// Returns the line's text for the constructor to keep; the other callers ignore it. The ordered
// JSON type keeps the keys as inserted: time, event, args.
std::string TestPublisherKit::Write(std::string_view event, nlohmann::ordered_json args) {
    nlohmann::ordered_json line;
    line[al::kTime] = UtcNow();
    line[al::kEvent] = event;
    line[al::kArgs] = std::move(args);
    // A name that isn't valid UTF-8 is written with replacement characters rather than lost.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The newline is for the file alone and is taken off again before listeners and the caller see
    // the text.
    text += '\n';
    Put(text.c_str());
    text.pop_back();
    // The announced Line only refers to locals and to the caller's event name, so a listener that
    // needs it after the call must copy it.
    lineWritten_.Invoke(Line{event, line[al::kArgs], text});
    return text;
}

// Both results count: fputs may only fill the buffer and succeed, and a full disk then shows at
// the flush. After one failure the flag stays set for the kit's life.
void TestPublisherKit::Put(const char* text) {
    if (!file_ || writeFailed_) return;
    // Flushed line by line, so a crash loses nothing already written.
    if (std::fputs(text, file_) >= 0 && std::fflush(file_) == 0) return;
    // Said once: a full disk would otherwise say it on every call the game makes.
    writeFailed_ = true;
    engine::Log::Error("cannot write the analytics file " + settings_.analyticsPath + ": " +
                       std::strerror(errno));
}

void TestPublisherKit::LevelStarted(int levelId) {
    Write(al::kLevelStarted, {{al::kLevel, levelId}});
}
void TestPublisherKit::LevelCompleted() {
    // An explicit empty object prints as {}, where a default JSON value would print as null.
    Write(al::kLevelCompleted, nlohmann::ordered_json::object());
}
void TestPublisherKit::LevelFailed() {
    Write(al::kLevelFailed, nlohmann::ordered_json::object());
}
void TestPublisherKit::GameplayStarted() {
    Write(al::kGameplayStarted, nlohmann::ordered_json::object());
}
void TestPublisherKit::MainMenuLoaded() {
    Write(al::kMainMenuLoaded, nlohmann::ordered_json::object());
}
void TestPublisherKit::TrackDesignEvent(std::string_view eventName, float eventValue) {
    Write(al::kTrackDesignEvent, {{al::kName, eventName}, {al::kValue, eventValue}});
}

bool TestPublisherKit::advertShowing() const {
    // There is no panel before the first advert, and that counts as not showing.
    const TestAdvertPanel* panel = panel_.get();
    return panel && panel->showing();
}

bool TestPublisherKit::bannerShowing() const {
    const engine::SceneObject* banner = banner_.get();
    return banner && banner->activeSelf();
}

bool TestPublisherKit::closeButtonShowing() const {
    const TestAdvertPanel* panel = panel_.get();
    return panel && panel->closeButtonShowing();
}

engine::SceneObject* TestPublisherKit::closeButton() const {
    const TestAdvertPanel* panel = panel_.get();
    return panel ? panel->closeButton() : nullptr;
}

bool TestPublisherKit::Available() const {
    // An advert on screen makes this false, so Show refuses a second one and the kept kind and
    // placement still belong to the first when it closes.
    if (!settings_.ads || advertShowing()) return false;
    switch (settings_.availability.mode) {
        case AdsAvailability::Mode::Always:
            return true;
        case AdsAvailability::Mode::Never:
            return false;
        case AdsAvailability::Mode::AfterSeconds:
            return Now() >= readyAt_;
    }
    return false;
}

// The placement id plays no part: both kinds share one answer.
bool TestPublisherKit::IsInterstitialAvailable(std::string_view) {
    return Available();
}
bool TestPublisherKit::IsRewardedVideoAdAvailable(std::string_view) {
    return Available();
}

void TestPublisherKit::ShowInterstitial(std::string_view placementName, std::string_view) {
    Show(AdvertKind::Interstitial, placementName);
}

void TestPublisherKit::ShowRewardedVideoAd(std::string_view placementName, std::string_view) {
    Show(AdvertKind::Rewarded, placementName);
}

TestAdvertPanel* TestPublisherKit::Panel() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e) return nullptr;
    // The engine is compared as well as the reference, since a panel belongs to the scene of the
    // engine it was built in. The callbacks capture this kit, which is why the destructor clears
    // them.
    if (!panel_ || panelEngine_ != e) {
        TestAdvertPanel& panel = TestAdvertPanel::Build(*e);
        panel.onOpened = [this] { Opened(); };
        panel.onClosed = [this] { Closed(); };
        panel_ = &panel;
        panelEngine_ = e;
    }
    return panel_.get();
}

void TestPublisherKit::Show(AdvertKind kind, std::string_view placement) {
    // A real kit shows nothing it hasn't loaded: the game asks first.
    if (!Available()) {
        engine::Log::Warning(std::string("the test kit has no ") + KindName(kind) +
                             " advert to show for '" + std::string(placement) + "'");
        return;
    }
    TestAdvertPanel* panel = Panel();
    if (!panel) {
        engine::Log::Error("the test kit cannot show an advert: no engine is running");
        return;
    }
    // Written before the panel goes up and only after both refusals, so a show line in the file
    // stands for an advert that was really put up.
    Write(kind == AdvertKind::Rewarded ? al::kShowRewardedVideoAd : al::kShowInterstitial,
          {{al::kPlacement, placement}});
    // Kept because Opened and Closed run from later frames, when the caller's placement text may
    // be gone.
    showingKind_ = kind;
    showingPlacement_.assign(placement);
    panel->Show(kind == AdvertKind::Rewarded ? "Test rewarded video" : "Test advert", placement,
                settings_.advertSeconds);
    // Listeners run with the panel already up, but before its first update has raised the game's
    // opened event.
    advertShown_.Invoke(Advert{kind, showingPlacement_});
}

void TestPublisherKit::Opened() {
    game::Pondrel::KitEvents& events = game::Pondrel::Instance().Events();
    if (showingKind_ == AdvertKind::Rewarded)
        events.onRewardedVideoAdStartedEvent.Invoke(showingPlacement_);
    else
        events.onInterstitialAdOpenedEvent.Invoke();
}

void TestPublisherKit::Closed() {
    // The next advert takes its time to load.
    if (settings_.availability.mode == AdsAvailability::Mode::AfterSeconds)
        readyAt_ = Now() + settings_.availability.seconds;
    // Written before the game hears of the closing, so lines its handlers cause come after this
    // one. The wait set above starts at the close: with 10 seconds, an advert closed at 42 makes
    // the next ready at 52.
    Write(al::kAdvertClosed,
          {{al::kKind, KindName(showingKind_)}, {al::kPlacement, showingPlacement_}});
    game::Pondrel::KitEvents& events = game::Pondrel::Instance().Events();
    if (showingKind_ == AdvertKind::Rewarded)
        events.onRewardedVideoAdClosedEvent.Invoke(showingPlacement_);
    else
        events.onInterstitialAdClosedEvent.Invoke();
}

void TestPublisherKit::LoadBanner(engine::Color backgroundColor, std::string_view) {
    Write(al::kLoadBanner, {{al::kColor, HexColor(backgroundColor)}});
    if (!settings_.ads) return;
    // Loading only remembers the colour; the strip is built by the next ShowBanner.
    bannerLoaded_ = true;
    bannerColor_ = backgroundColor;
    // A banner loaded again in another colour is built again in it.
    if (engine::SceneObject* old = banner_.get()) {
        // The stored engine pointer is used only if it is the running engine, as an earlier one
        // may no longer exist. The reference is dropped either way, so a visible banner is gone
        // until ShowBanner is called again.
        if (bannerEngine_ == engine::Engine::CurrentOrNull()) bannerEngine_->Destroy(*old);
        banner_.Reset();
    }
    game::Pondrel::Instance().Events().onBannerAdLoadedEvent.Invoke(std::string());
}

void TestPublisherKit::ShowBanner(std::string_view) {
    Write(al::kShowBanner, nlohmann::ordered_json::object());
    engine::Engine* e = engine::Engine::CurrentOrNull();
    // Without a loaded banner or an engine the call leaves its analytics line and nothing else.
    if (!bannerLoaded_ || !e) return;
    if (!banner_ || bannerEngine_ != e) {
        banner_ = &BuildBanner(*e, bannerColor_);
        bannerEngine_ = e;
    }
    banner_->SetActive(true);
}

}  // namespace app
