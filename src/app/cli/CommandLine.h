// The `pupline` command line: which command to run and its options, parsed and checked before
// anything starts, so a wrong argument gets a clear message and the usage.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "app/bot/GateSteering.h"
#include "app/bot/SellKeepAnswer.h"
#include "app/kit/AdsAvailability.h"

namespace app {

enum class Command { Help, Play, Autoplay, Screenshot, CheckContent, Analytics, Replay, Balance };

struct Options {
    Command command = Command::Play;
    std::string contentDir;  // default: the source tree's content/
    std::string savePath;    // "" : the user's save for play, a save in memory for autoplay

    // play and autoplay: the stand-in publisher kit. analyticsPath "" : beside the save
    // (DefaultAnalyticsPath), none for autoplay on its save in memory. For `analytics`: the
    // file read ("" : the one beside the user's save).
    std::string analyticsPath;
    bool noAds = false;
    AdsAvailability adsAvailable;

    // play and autoplay: the player's settings, written into the save before the game starts
    // (each one left as the save has it when not given)
    std::optional<float> sensitivity;  // 0.5 to 2
    std::optional<int> volume;         // percent
    std::optional<bool> haptics;
    std::optional<bool> reducedMotion;
    std::optional<int> fpsCap;  // 30, 60, 120, or 0 for uncapped

    // autoplay (seed: play too)
    int levels = 1;
    std::optional<uint64_t> seed;
    std::string screenshotDir;  // "" : no screenshots (replay too)
    float fps = 60;             // the fixed frame step is 1 / fps (screenshot uses it too)
    bool json = false;          // autoplay, replay, and play with --events
    float levelSeconds = 60;    // a level that the game hasn't ended by then is ended by the bot
    // The level (from 1) the bot plays to fail; 0: none; not given: none, or with screenshots
    // the tour's (TourFailLevel).
    std::optional<int> failLevel;
    SellKeepChoice choice = SellKeepChoice::Auto;  // the bot's sell-or-keep answer
    bool noUpgrades = false;                       // the bot buys no upgrade in the menu
    Skill skill = Skill::Perfect;                  // autoplay and balance: how well it steers

    // balance (with levels, seed, skill): players simulated, children at once (0: the cores),
    // the folder written
    int players = 1;
    int jobs = 0;
    std::string balanceOut;

    // play and autoplay: the replay written ("" : none). replay: the replay played.
    std::string recordPath;
    std::string replayPath;
    // play: the game's event lines on stdout (--json: as JSON lines).
    bool events = false;

    // screenshot
    int scene = 0;
    int frames = 60;
    std::string out;
    bool preview =
        false;  // play and screenshot: the built-in preview level instead of a content scene

    // screenshot and autoplay: the frame size
    int width = 540;
    int height = 960;

    // play, autoplay and screenshot: pixels of the screen cut off at the top (a notch) and the
    // bottom (a home bar), outside the safe area
    int safeAreaTop = 0;
    int safeAreaBottom = 0;
};

struct ParseResult {
    std::optional<Options> options;  // empty on error
    std::string error;               // what was wrong, for the user
};

// `args` are the arguments after the program name.
[[nodiscard]] ParseResult ParseCommandLine(std::span<const std::string> args);
[[nodiscard]] const char* Usage();

}  // namespace app
