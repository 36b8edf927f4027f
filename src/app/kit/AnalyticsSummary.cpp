#include "app/kit/AnalyticsSummary.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace app {

namespace {

std::string Text(const nlohmann::json& args, const char* key) {
    if (!args.is_object()) return "?";
    const auto it = args.find(key);
    return it != args.end() && it->is_string() ? it->get<std::string>() : "?";
}

void Row(std::string& out, int indent, const std::string& what, int count) {
    char line[256];
    std::snprintf(line, sizeof line, "%*s%-*s %6d\n", indent, "", 40 - indent, what.c_str(), count);
    out += line;
}

}  // namespace

AnalyticsSummary SummariseAnalytics(std::istream& in) {
    AnalyticsSummary s;
    for (std::string text; std::getline(in, text);) {
        const int number = ++s.lines;
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) {
            s.skipped.push_back({number, "not a JSON object"});
            continue;
        }
        const auto event = line.find("event");
        if (event == line.end() || !event->is_string()) {
            s.skipped.push_back({number, "no \"event\""});
            continue;
        }
        const std::string& name = event->get_ref<const std::string&>();
        const nlohmann::json args = line.value("args", nlohmann::json::object());
        if (name == "SessionStarted")
            ++s.sessions;
        else if (name == "LevelStarted")
            ++s.levelsStarted;
        else if (name == "LevelCompleted")
            ++s.levelsCompleted;
        else if (name == "LevelFailed")
            ++s.levelsFailed;
        else if (name == "GameplayStarted")
            ++s.gameplayStarted;
        else if (name == "MainMenuLoaded")
            ++s.mainMenuLoaded;
        else if (name == "TrackDesignEvent")
            ++s.designEvents[Text(args, "name")];
        else if (name == "ShowInterstitial")
            ++s.advertsShown[{"interstitial", Text(args, "placement")}];
        else if (name == "ShowRewardedVideoAd")
            ++s.advertsShown[{"rewarded", Text(args, "placement")}];
        else if (name == "ShowBanner")
            ++s.bannersShown;
    }
    return s;
}

std::string FormatAnalyticsSummary(const AnalyticsSummary& s, const std::string& file) {
    std::string out = "analytics: " + file + "\n";
    Row(out, 2, "sessions", s.sessions);
    Row(out, 2, "levels started", s.levelsStarted);
    Row(out, 2, "levels completed", s.levelsCompleted);
    Row(out, 2, "levels failed", s.levelsFailed);
    Row(out, 2, "gameplay started", s.gameplayStarted);
    Row(out, 2, "main menu loaded", s.mainMenuLoaded);
    int designEvents = 0, adverts = 0;
    for (const auto& [name, n] : s.designEvents) designEvents += n;
    for (const auto& [where, n] : s.advertsShown) adverts += n;
    Row(out, 2, "design events", designEvents);
    for (const auto& [name, n] : s.designEvents) Row(out, 4, name, n);
    Row(out, 2, "adverts shown", adverts);
    for (const auto& [where, n] : s.advertsShown) Row(out, 4, where.first + " " + where.second, n);
    Row(out, 2, "banners shown", s.bannersShown);
    if (!s.skipped.empty()) Row(out, 2, "lines skipped", static_cast<int>(s.skipped.size()));
    return out;
}

}  // namespace app
