#include "app/cli/CommandLine.h"

#include <cctype>
#include <charconv>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/cli/NumberText.h"

#ifndef PUPLINE_CONTENT_DIR
#define PUPLINE_CONTENT_DIR "content"
#endif

namespace app {

const char* Usage() {
    return "usage:\n"
           "  pupline [play] [--save FILE] [--content DIR] [--preview] [--analytics FILE]\n"
           "               [--no-ads] [--ads-available WHEN] [--safe-area TOP,BOTTOM]\n"
           "      plays in a window (needs a display); the mouse or a touch is the finger, Escape\n"
           "      quits. Any window size keeps the portrait layout, with bars beside or above it.\n"
           "      --save FILE      the save (default: $XDG_DATA_HOME/pupline/save.db, or\n"
           "                       ~/.local/share/pupline/save.db)\n"
           "      --preview        the built-in preview level, not the first scene (default: off)\n"
           "      --analytics FILE the test kit's analytics, one JSON line a call, appended\n"
           "                       (default: the save's name without its extension +\n"
           "                       .analytics.jsonl, beside it)\n"
           "      --no-ads         no test advert or banner ever shows (default: off)\n"
           "      --ads-available WHEN  when the test kit has an advert (default: always)\n"
           "                       always, never, or SECONDS of real time after the start and\n"
           "                       after each advert closed\n"
           "      --safe-area TOP,BOTTOM  pixels of the game's screen a notch and a home bar take\n"
           "                       at the top and bottom, kept clear of the HUD (default: 0,0)\n"
           "  pupline autoplay [--levels N] [--seed S] [--save FILE] [--screenshots DIR] [--fps "
           "F]\n"
           "                   [--json] [--level-seconds T] [--fail-level N] [--size WxH]\n"
           "                   [--content DIR] [--analytics FILE] [--no-ads] [--ads-available "
           "WHEN]\n"
           "                   [--choice keep|sell|auto] [--no-upgrades] [--safe-area TOP,BOTTOM]\n"
           "      plays headless as fast as the machine allows, a bot steering the finger; prints "
           "one\n"
           "      line per notable event and a summary.\n"
           "      --levels N         levels to play, 1 to 1000 (default: 1)\n"
           "      --seed S           the random seed (default: 1)\n"
           "      --save FILE        the save (default: a save in memory for this run only)\n"
           "      --screenshots DIR  writes PNGs of moments worth seeing into DIR (default: "
           "none)\n"
           "      --fps F            frames per game second, 1 to 1000 (default: 60)\n"
           "      --json             JSON lines instead of text (default: text)\n"
           "      --level-seconds T  a level not over by then is ended, 0.1 to 3600 (default: "
           "60)\n"
           "      --fail-level N     on level N of this run (from 1) the bot steers into "
           "obstacles\n"
           "                         until the run fails, then presses Try again (default: none)\n"
           "      --size WxH         the frame size (default: 540x960)\n"
           "      --analytics FILE   as for play (default: beside --save; none on the save in "
           "memory)\n"
           "      --no-ads, --ads-available WHEN  as for play; the bot closes every test advert\n"
           "      --choice C         the sell-or-keep answer: keep, sell or auto (default: auto)\n"
           "                         auto keeps a new collectible and sells one already owned\n"
           "      --no-upgrades      buys no upgrade in the menu (default: the bot buys the\n"
           "                         cheapest it can afford, again and again, before each level)\n"
           "      --safe-area TOP,BOTTOM  as for play (default: 0,0)\n"
           "  pupline screenshot --out FILE.png [--scene N] [--frames K] [--fps F] [--size WxH]\n"
           "                     [--preview] [--content DIR] [--safe-area TOP,BOTTOM]\n"
           "      renders a scene to a PNG.\n"
           "      --out FILE.png     the PNG to write (required)\n"
           "      --scene N          the scene at build index N (default: 0)\n"
           "      --frames K         frames played before the picture (default: 60)\n"
           "      --fps F            frames per game second, 1 to 1000 (default: 60)\n"
           "      --size WxH         the frame size (default: 540x960)\n"
           "      --preview          the built-in preview level instead (default: off)\n"
           "      --safe-area TOP,BOTTOM  as for play (default: 0,0)\n"
           "  pupline check-content [DIR]\n"
           "      loads a content folder and prints every problem.\n"
           "  pupline analytics [FILE]\n"
           "      sums up a test kit analytics file (default: the one beside the user's save).\n"
           "  pupline --help\n"
           "      prints this.\n"
           "  --content DIR (play, autoplay, screenshot) and DIR (check-content): the content "
           "folder\n"
           "      (default: " PUPLINE_CONTENT_DIR ")\n";
}

namespace {

struct Parser {
    std::span<const std::string> args;
    size_t i = 0;
    std::string error;

    bool Fail(std::string text) {
        if (error.empty()) error = std::move(text);
        return false;
    }
    bool Value(std::string_view option, std::string& out) {
        if (i + 1 >= args.size() || args[i + 1].starts_with("--"))
            return Fail(std::string(option) + " needs a value");
        out = args[++i];
        return true;
    }
    // A file or folder: an empty one would silently mean "none" further on.
    bool Path(std::string_view option, std::string& out, const char* what) {
        std::string text;
        if (!Value(option, text)) return false;
        if (text.empty())
            return Fail(std::string(option) + " needs " + what + ", not an empty path");
        out = std::move(text);
        return true;
    }
    template <class T>
    bool Number(std::string_view option, T& out, T min, T max) {
        std::string text;
        if (!Value(option, text)) return false;
        const std::optional<T> v = ParseNumberIn(text, min, max);
        if (!v)
            return Fail(std::string(option) + " takes a number from " + Show(min) + " to " +
                        Show(max) + ", not '" + text + "'");
        out = *v;
        return true;
    }
    template <class T>
    static std::string Show(T v) {
        if constexpr (std::is_floating_point_v<T>) {
            std::string s = std::to_string(v);
            while (s.size() > 1 && s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
            return s;
        } else {
            return std::to_string(v);
        }
    }
    // Two pixel counts, like 90,60.
    bool Cuts(std::string_view option, int& top, int& bottom) {
        std::string text;
        if (!Value(option, text)) return false;
        const size_t comma = text.find(',');
        auto whole = [](const char* from, const char* to, int& out) {
            const auto [end, ec] = std::from_chars(from, to, out);
            return ec == std::errc() && end == to && out >= 0 && out <= kMaxCut;
        };
        int a = 0, b = 0;
        const char* s = text.data();
        const bool ok = comma != std::string::npos && whole(s, s + comma, a) &&
                        whole(s + comma + 1, s + text.size(), b);
        if (!ok)
            return Fail(std::string(option) + " takes TOP,BOTTOM (pixels, 0 to " +
                        std::to_string(kMaxCut) + " each), like 90,60, not '" + text + "'");
        top = a;
        bottom = b;
        return true;
    }
    static constexpr int kMaxCut = 4096;
    bool Size(std::string_view option, int& w, int& h) {
        std::string text;
        if (!Value(option, text)) return false;
        const size_t x = text.find('x');
        int a = 0, b = 0;
        const char* s = text.data();
        const bool ok = x != std::string::npos && std::from_chars(s, s + x, a).ptr == s + x &&
                        std::from_chars(s + x + 1, s + text.size(), b).ptr == s + text.size() &&
                        a >= 16 && b >= 16 && a <= 8192 && b <= 8192;
        if (!ok)
            return Fail(std::string(option) +
                        " takes WIDTHxHEIGHT (16 to 8192 each), like 540x960, not '" + text + "'");
        w = a;
        h = b;
        return true;
    }
};

bool HasPngExtension(const std::string& path) {
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return extension == ".png";
}

const char* CommandName(Command c) {
    switch (c) {
        case Command::Play:
            return "play";
        case Command::Autoplay:
            return "autoplay";
        case Command::Screenshot:
            return "screenshot";
        case Command::CheckContent:
            return "check-content";
        case Command::Analytics:
            return "analytics";
        case Command::Help:
            return "--help";
    }
    return "?";
}

// A command whose only argument is an optional path (`what`: "file" or "folder") into `out`.
ParseResult OnePathAtMost(std::span<const std::string> args, Options& o, std::string& out,
                          const char* command, const char* what) {
    if (args.size() > 2) return {std::nullopt, std::string(command) + " takes at most one " + what};
    if (args.size() == 2) {
        if (args[1].starts_with("--"))
            return {std::nullopt, "unknown option '" + args[1] + "' for " + command};
        if (args[1].empty())
            return {std::nullopt,
                    std::string(command) + " needs a " + what + ", not an empty path"};
        out = args[1];
    }
    return {o, {}};
}

}  // namespace

ParseResult ParseCommandLine(std::span<const std::string> args) {
    Options o;
    o.contentDir = PUPLINE_CONTENT_DIR;
    Parser p{args, 0, {}};
    if (!args.empty()) {
        const std::string& first = args[0];
        if (first == "--help" || first == "-h" || first == "help")
            o.command = Command::Help;
        else if (first == "play")
            o.command = Command::Play;
        else if (first == "autoplay")
            o.command = Command::Autoplay;
        else if (first == "screenshot")
            o.command = Command::Screenshot;
        else if (first == "check-content")
            o.command = Command::CheckContent;
        else if (first == "analytics")
            o.command = Command::Analytics;
        else if (first.starts_with("-"))
            o.command = Command::Play;  // `pupline --save F` plays
        else
            return {std::nullopt, "unknown command '" + first + "'"};
    }
    // Options start after the command word (or at once when play is implied).
    p.i = (!args.empty() && !args[0].starts_with("-")) ? 1 : 0;
    if (o.command == Command::Help) {
        if (args.size() > 1) return {std::nullopt, "--help takes no arguments"};
        return {o, {}};
    }
    if (o.command == Command::CheckContent)
        return OnePathAtMost(args, o, o.contentDir, "check-content", "folder");
    if (o.command == Command::Analytics)
        return OnePathAtMost(args, o, o.analyticsPath, "analytics", "file");

    const Command c = o.command;
    const bool autoplay = c == Command::Autoplay, shot = c == Command::Screenshot,
               play = c == Command::Play;
    bool sawOut = false;
    for (; p.i < args.size() && p.error.empty(); ++p.i) {
        const std::string& a = args[p.i];
        if (a == "--content")
            p.Path(a, o.contentDir, "a folder");
        else if (a == "--save" && (play || autoplay))
            p.Path(a, o.savePath, "a file");
        else if (a == "--levels" && autoplay)
            p.Number(a, o.levels, 1, 1000);
        else if (a == "--seed" && autoplay) {
            uint64_t seed = 0;
            if (p.Number(a, seed, uint64_t{0}, UINT64_MAX)) o.seed = seed;
        } else if (a == "--screenshots" && autoplay)
            p.Path(a, o.screenshotDir, "a folder");
        else if (a == "--fps" && (autoplay || shot))
            p.Number(a, o.fps, 1.0f, 1000.0f);
        else if (a == "--json" && autoplay)
            o.json = true;
        else if (a == "--level-seconds" && autoplay)
            p.Number(a, o.levelSeconds, 0.1f, 3600.0f);
        else if (a == "--fail-level" && autoplay)
            p.Number(a, o.failLevel, 1, 1000);
        else if (a == "--size" && (autoplay || shot))
            p.Size(a, o.width, o.height);
        else if (a == "--scene" && shot)
            p.Number(a, o.scene, 0, 100000);
        else if (a == "--frames" && shot)
            p.Number(a, o.frames, 0, 1000000);
        else if (a == "--out" && shot)
            sawOut = p.Path(a, o.out, "a file");
        else if (a == "--preview" && (shot || play))
            o.preview = true;
        else if (a == "--analytics" && (play || autoplay))
            p.Path(a, o.analyticsPath, "a file");
        else if (a == "--no-ads" && (play || autoplay))
            o.noAds = true;
        else if (a == "--ads-available" && (play || autoplay)) {
            std::string text;
            if (p.Value(a, text)) {
                if (const auto when = AdsAvailability::Parse(text))
                    o.adsAvailable = *when;
                else
                    p.Fail("--ads-available takes always, never or seconds from 0 to " +
                           Parser::Show(AdsAvailability::kMaxSeconds) + ", not '" + text + "'");
            }
        } else if (a == "--choice" && autoplay) {
            std::string text;
            if (p.Value(a, text)) {
                if (const auto choice = ParseSellKeepChoice(text))
                    o.choice = *choice;
                else
                    p.Fail("--choice takes keep, sell or auto, not '" + text + "'");
            }
        } else if (a == "--no-upgrades" && autoplay)
            o.noUpgrades = true;
        else if (a == "--safe-area" && (play || autoplay || shot))
            p.Cuts(a, o.safeAreaTop, o.safeAreaBottom);
        else if (a.starts_with("-"))
            p.Fail("unknown option '" + a + "' for " + CommandName(c));
        else
            p.Fail("unexpected argument '" + a + "' for " + CommandName(c));
    }
    if (p.error.empty() && shot && !sawOut) p.Fail("screenshot needs --out FILE.png");
    if (p.error.empty() && shot && !HasPngExtension(o.out))
        p.Fail("screenshot writes a PNG: --out takes a FILE.png, not '" + o.out + "'");
    if (!p.error.empty()) return {std::nullopt, p.error};
    return {o, {}};
}

}  // namespace app
