/*
 * Forwards the game's advert and analytics calls to whichever kit is installed. Each call goes
 * through Kit(), which looks up the installed pointer afresh and falls back to a do-nothing kit,
 * so callers need no null check and Install takes effect from the next call. Events travel the
 * other way, through the lists held by the single Pondrel instance, so listeners stay registered
 * when the kit is swapped.
 */
#include "game/levels/Pondrel.h"

namespace game {

namespace {

// What the game talks to while no kit is installed: a kit with no advert and no back end.
class NoKit final : public PublisherKit {
public:
    void LevelStarted(int) override {}
    void LevelCompleted() override {}
    void LevelFailed() override {}
    void GameplayStarted() override {}
    void MainMenuLoaded() override {}
    void TrackDesignEvent(std::string_view, float) override {}
    // With no advert reported, a caller that asks first never reaches the show calls. Those raise
    // no event here, so code that waits for a closed event without asking would go on waiting.
    bool IsInterstitialAvailable(std::string_view) override { return false; }
    bool IsRewardedVideoAdAvailable(std::string_view) override { return false; }
    void ShowInterstitial(std::string_view, std::string_view) override {}
    void ShowRewardedVideoAd(std::string_view, std::string_view) override {}
    void LoadBanner(engine::Color, std::string_view) override {}
    void ShowBanner(std::string_view) override {}
};

}  // namespace

Pondrel& Pondrel::Instance() {
    // Built on the first call and kept until the program ends, so references to it and to its
    // event lists stay valid.
    static Pondrel pondrel;
    return pondrel;
}

void Pondrel::Install(PublisherKit* kit) {
    // Stores the pointer only. The previous kit is neither told nor deleted, and the caller has to
    // install another kit or nullptr before destroying this one.
    Instance().kit_ = kit;
}

PublisherKit* Pondrel::Installed() {
    return Instance().kit_;
}

PublisherKit& Pondrel::Kit() {
    // Static because a reference to it is returned; it holds no state, so sharing one is enough.
    static NoKit none;
    PublisherKit* kit = Instance().kit_;
    return kit ? *kit : none;
}

// Analytics keeps no kit of its own: as a nested class it can reach Pondrel's private Kit(), so a
// reference to it keeps working after a new Install.
void Pondrel::Analytics::LevelStarted(int levelId) {
    Kit().LevelStarted(levelId);
}
void Pondrel::Analytics::LevelCompleted() {
    Kit().LevelCompleted();
}
void Pondrel::Analytics::LevelFailed() {
    Kit().LevelFailed();
}
void Pondrel::Analytics::GameplayStarted() {
    Kit().GameplayStarted();
}
void Pondrel::Analytics::MainMenuLoaded() {
    Kit().MainMenuLoaded();
}

bool Pondrel::IsInterstitialAvailable(std::string_view placementId) {
    return Kit().IsInterstitialAvailable(placementId);
}
bool Pondrel::IsRewardedVideoAdAvailable(std::string_view placementId) {
    return Kit().IsRewardedVideoAdAvailable(placementId);
}
void Pondrel::ShowInterstitial(std::string_view placementName, std::string_view placementId) {
    Kit().ShowInterstitial(placementName, placementId);
}
void Pondrel::ShowRewardedVideoAd(std::string_view placementName, std::string_view placementId) {
    Kit().ShowRewardedVideoAd(placementName, placementId);
}
void Pondrel::LoadBanner(engine::Color backgroundColor, std::string_view placementId) {
    Kit().LoadBanner(backgroundColor, placementId);
}
void Pondrel::ShowBanner(std::string_view placementId) {
    Kit().ShowBanner(placementId);
}
void Pondrel::TrackDesignEvent(std::string_view eventName, float eventValue) {
    Kit().TrackDesignEvent(eventName, eventValue);
}

}  // namespace game
