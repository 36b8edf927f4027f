// A publisher kit for tests: installed for its lifetime, it records every call the game makes as
// one line ("LevelStarted 3", "ShowInterstitial level_end", "TrackDesignEvent Name 1") and
// answers the availability questions from two flags. It raises no advert event by itself; a test
// raises them through Pondrel::Instance().Events() as a kit would.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/levels/Pondrel.h"

namespace testing_support {

class RecordingKit final : public game::PublisherKit {
public:
    std::vector<std::string> calls;
    bool interstitialAvailable = true;
    bool rewardedAvailable = true;

    RecordingKit() { game::Pondrel::Install(this); }
    ~RecordingKit() override { game::Pondrel::Install(nullptr); }
    RecordingKit(const RecordingKit&) = delete;
    RecordingKit& operator=(const RecordingKit&) = delete;

    void LevelStarted(int levelId) override { Record("LevelStarted " + std::to_string(levelId)); }
    void LevelCompleted() override { Record("LevelCompleted"); }
    void LevelFailed() override { Record("LevelFailed"); }
    void GameplayStarted() override { Record("GameplayStarted"); }
    void MainMenuLoaded() override { Record("MainMenuLoaded"); }
    void TrackDesignEvent(std::string_view eventName, float eventValue) override {
        Record("TrackDesignEvent " + std::string(eventName) + " " + Number(eventValue));
    }
    bool IsInterstitialAvailable(std::string_view placementId) override {
        Record("IsInterstitialAvailable" + Suffix(placementId));
        return interstitialAvailable;
    }
    bool IsRewardedVideoAdAvailable(std::string_view placementId) override {
        Record("IsRewardedVideoAdAvailable" + Suffix(placementId));
        return rewardedAvailable;
    }
    void ShowInterstitial(std::string_view placementName, std::string_view placementId) override {
        Record("ShowInterstitial " + std::string(placementName) + Suffix(placementId));
    }
    void ShowRewardedVideoAd(std::string_view placementName,
                             std::string_view placementId) override {
        Record("ShowRewardedVideoAd " + std::string(placementName) + Suffix(placementId));
    }
    void LoadBanner(engine::Color c, std::string_view placementId) override {
        Record("LoadBanner " + Number(c.r) + " " + Number(c.g) + " " + Number(c.b) + " " +
               Number(c.a) + Suffix(placementId));
    }
    void ShowBanner(std::string_view placementId) override {
        Record("ShowBanner" + Suffix(placementId));
    }

    // The calls whose line starts with `prefix`.
    [[nodiscard]] std::vector<std::string> Calls(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (std::string_view(c).substr(0, prefix.size()) == prefix) out.push_back(c);
        return out;
    }

private:
    void Record(std::string line) { calls.push_back(std::move(line)); }
    // A placement id is shown only when one was given.
    static std::string Suffix(std::string_view placementId) {
        return placementId.empty() ? std::string() : " id=" + std::string(placementId);
    }
    static std::string Number(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
};

}  // namespace testing_support
