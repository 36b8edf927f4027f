/*
 * Reads analytics lines from a stream into counts, then lays those counts out as an aligned text
 * table. Reading takes one line at a time: it is either blank, put on the skipped list with its
 * number and reason, or counted as an event. Formatting works from the finished summary alone and
 * adds up the per-name totals itself.
 */
#include "app/kit/AnalyticsSummary.h"

#include <cstdio>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/kit/AnalyticsLine.h"

namespace app {

namespace al = analytics;

namespace {

// A missing or non-string value becomes "?", so the event is still counted under that name and the
// totals include it.
std::string Text(const nlohmann::json& args, const char* key) {
    if (!args.is_object()) return "?";
    const auto it = args.find(key);
    return it != args.end() && it->is_string() ? it->get<std::string>() : "?";
}

void Row(std::string& out, int indent, const std::string& what, int count) {
    char line[256];
    // The label's width shrinks as the indent grows (2 + 38, 4 + 36), so counts line up at both
    // levels; a longer label pushes its count right.
    std::snprintf(line, sizeof line, "%*s%-*s %6d\n", indent, "", 40 - indent, what.c_str(), count);
    out += line;
}

bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\f\v") == std::string_view::npos;
}

}  // namespace

AnalyticsSummary SummariseAnalytics(std::istream& in) {
    AnalyticsSummary s;
    for (std::string text; std::getline(in, text);) {
        // Counted before the blank check, so a skipped line's number matches its place in the
        // file: a bad line after one blank line is 2.
        const int number = ++s.lines;
        if (Blank(text)) continue;
        // With exceptions turned off, malformed text gives a discarded value, and one bad line
        // doesn't end the reading.
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) {
            s.skipped.push_back({number, "not a JSON object"});
            continue;
        }
        const auto event = line.find(al::kEvent);
        if (event == line.end() || !event->is_string()) {
            s.skipped.push_back({number, "no \"event\""});
            continue;
        }
        // Names matched by no branch below count here too, so this can exceed the sum of the other
        // counts.
        ++s.events;
        const std::string& name = event->get_ref<const std::string&>();
        const nlohmann::json args = line.value(al::kArgs, nlohmann::json::object());
        if (name == al::kSessionStarted)
            ++s.sessions;
        else if (name == al::kLevelStarted)
            ++s.levelsStarted;
        else if (name == al::kLevelCompleted)
            ++s.levelsCompleted;
        else if (name == al::kLevelFailed)
            ++s.levelsFailed;
        else if (name == al::kGameplayStarted)
            ++s.gameplayStarted;
        else if (name == al::kMainMenuLoaded)
            ++s.mainMenuLoaded;
        else if (name == al::kTrackDesignEvent)
            ++s.designEvents[Text(args, al::kName)];
        else if (name == al::kShowInterstitial)
            ++s.advertsShown[{al::kInterstitial, Text(args, al::kPlacement)}];
        else if (name == al::kShowRewardedVideoAd)
            ++s.advertsShown[{al::kRewarded, Text(args, al::kPlacement)}];
        else if (name == al::kShowBanner)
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
