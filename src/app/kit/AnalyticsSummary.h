// What `pupline analytics` makes of the stand-in kit's analytics file (TestPublisherKit.h): the
// counts a designer reads at a glance. Blank lines are passed over; any other line that isn't a
// JSON object with an "event" text (a crash can cut the last one short) is noted with its line
// number and skipped.
#pragma once

#include <istream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct AnalyticsSummary {
    int lines = 0;   // read, the blank and skipped ones included
    int events = 0;  // JSON objects with an "event": none, and it is no analytics file
    int sessions = 0;
    int levelsStarted = 0;
    int levelsCompleted = 0;
    int levelsFailed = 0;
    int gameplayStarted = 0;
    int mainMenuLoaded = 0;
    std::map<std::string, int> designEvents;  // by name
    // By kind ("interstitial", "rewarded") and placement.
    std::map<std::pair<std::string, std::string>, int> advertsShown;
    int bannersShown = 0;

    struct Skipped {
        int line;            // from 1
        std::string reason;  // "not a JSON object" or "no \"event\""
    };
    std::vector<Skipped> skipped;
};

[[nodiscard]] AnalyticsSummary SummariseAnalytics(std::istream& in);

// The summary as printed, a count a line, headed by the file's name.
[[nodiscard]] std::string FormatAnalyticsSummary(const AnalyticsSummary& summary,
                                                 const std::string& file);

}  // namespace app
