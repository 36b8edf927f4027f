// The stand-in publisher kit that `pupline play` and `pupline autoplay` install behind
// game::Pondrel: what a real kit does in its test mode. Analytics go to a file, one JSON line a
// call; adverts are test adverts drawn over the game (TestAdvertPanel), and the banner is a
// plain strip across the bottom of the screen.
//
// The analytics file (opened for append, each line flushed as it is written, so a crash loses
// nothing already written; a last line a crash cut off is ended first) starts each session with
// a SessionStarted line, then one line for every call the game makes but the availability
// questions (asked often, they say nothing). The words are AnalyticsLine.h's:
//
//   {"time":"2026-12-24T10:31:02.123Z","event":"LevelStarted","args":{"level":3}}
//
// events and their args: LevelStarted {level}, LevelCompleted, LevelFailed, GameplayStarted,
// MainMenuLoaded {}, TrackDesignEvent {name, value}, ShowInterstitial and ShowRewardedVideoAd
// {placement}, AdvertClosed {kind: "interstitial" | "rewarded", placement}, LoadBanner
// {color: "#RRGGBBAA"}, ShowBanner {}; SessionStarted {ads, available}.
// A write that fails (a full disk) is logged as an error once, and nothing more is written to
// the file; lineWritten still announces every line.
//
// Adverts: available as KitSettings say (never while one is up: a kit holds one advert at a
// time); with ads off none ever is and LoadBanner loads nothing (its call is still written). A
// show with no advert available is refused with a warning, and not written.
// An advert is drawn in the running engine's persistent scene, built on first use and again
// when the engine changed; the opened (started) event comes from its first frame, the closed
// one from the Close button's click. LoadBanner raises onBannerAdLoadedEvent("") at once, inside
// the call; ShowBanner then shows the strip.
//
// Main thread only, like the kit it stands for.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/kit/AdsAvailability.h"
#include "app/kit/TestAdvertPanel.h"
#include "engine/core/ActionList.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "game/levels/Pondrel.h"

namespace app {

struct KitSettings {
    std::string analyticsPath;  // "" : nothing written
    bool ads = true;            // false: no advert is ever available and no banner loads
    AdsAvailability availability;
    // Real seconds an advert shows before its Close button does.
    float advertSeconds = 3;
};

class TestPublisherKit final : public game::PublisherKit {
public:
    enum class AdvertKind { Interstitial, Rewarded };
    [[nodiscard]] static const char* KindName(AdvertKind kind);

    // One analytics line, announced as it is made (whether or not a file takes it).
    struct Line {
        std::string_view event;
        const nlohmann::ordered_json& args;
        std::string_view text;  // the line, without its newline
    };
    struct Advert {
        AdvertKind kind;
        std::string_view placement;
    };

    // Opens the analytics file (and its folder) and writes SessionStarted. Throws
    // std::runtime_error "cannot write the analytics file FILE: <reason>".
    explicit TestPublisherKit(KitSettings settings);
    ~TestPublisherKit() override;
    TestPublisherKit(const TestPublisherKit&) = delete;
    TestPublisherKit& operator=(const TestPublisherKit&) = delete;

    [[nodiscard]] const KitSettings& settings() const { return settings_; }
    engine::ActionList<const Line&>& lineWritten() { return lineWritten_; }
    // The SessionStarted line, written before anyone could listen.
    [[nodiscard]] Line sessionStarted() const {
        return {"SessionStarted", sessionArgs_, sessionLine_};
    }
    // An advert put up by ShowInterstitial or ShowRewardedVideoAd.
    engine::ActionList<const Advert&>& advertShown() { return advertShown_; }

    // The advert on screen, if any, and its panel; the banner strip, if built.
    [[nodiscard]] bool advertShowing() const;
    [[nodiscard]] TestAdvertPanel* advertPanel() const { return panel_.get(); }
    [[nodiscard]] engine::SceneObject* banner() const { return banner_.get(); }
    [[nodiscard]] bool bannerShowing() const;
    // The advert's Close button while it shows (its object, to tap its screen point), cheap
    // enough to ask every frame; false / nullptr before it shows and once the advert is gone.
    [[nodiscard]] bool closeButtonShowing() const;
    [[nodiscard]] engine::SceneObject* closeButton() const;

    // game::PublisherKit
    void LevelStarted(int levelId) override;
    void LevelCompleted() override;
    void LevelFailed() override;
    void GameplayStarted() override;
    void MainMenuLoaded() override;
    void TrackDesignEvent(std::string_view eventName, float eventValue) override;
    [[nodiscard]] bool IsInterstitialAvailable(std::string_view placementId) override;
    [[nodiscard]] bool IsRewardedVideoAdAvailable(std::string_view placementId) override;
    void ShowInterstitial(std::string_view placementName, std::string_view placementId) override;
    void ShowRewardedVideoAd(std::string_view placementName, std::string_view placementId) override;
    void LoadBanner(engine::Color backgroundColor, std::string_view placementId) override;
    void ShowBanner(std::string_view placementId) override;

private:
    // The line written, without its newline.
    std::string Write(std::string_view event, nlohmann::ordered_json args);
    // Into the file, flushed, unless there is none or a write failed already.
    void Put(const char* text);
    [[nodiscard]] bool Available() const;
    [[nodiscard]] static double Now();
    void Show(AdvertKind kind, std::string_view placement);
    // The panel of the running engine, built when missing.
    TestAdvertPanel* Panel();
    void Opened();
    void Closed();

    KitSettings settings_;
    std::FILE* file_ = nullptr;
    bool writeFailed_ = false;
    nlohmann::ordered_json sessionArgs_;
    std::string sessionLine_;
    engine::ActionList<const Line&> lineWritten_;
    engine::ActionList<const Advert&> advertShown_;
    // When the next advert is loaded (real seconds since start).
    double readyAt_ = 0;
    engine::Ref<TestAdvertPanel> panel_;
    engine::Engine* panelEngine_ = nullptr;
    AdvertKind showingKind_ = AdvertKind::Interstitial;
    std::string showingPlacement_;
    bool bannerLoaded_ = false;
    engine::Color bannerColor_ = engine::Color::white();
    engine::Ref<engine::SceneObject> banner_;
    engine::Engine* bannerEngine_ = nullptr;
};

}  // namespace app
