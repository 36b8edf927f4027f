/*
 * Turns the argument strings into an Options value or one error message, and holds the help text.
 * ParseCommandLine picks the command from the first argument, hands the commands that take at most
 * one path to OnePathAtMost, and walks the arguments of the others with a Parser. The Parser's
 * methods share its index and its error: reading a value moves the index onto that value, and the
 * loop then steps past it. Rules that tie options together wait until the loop is done. Paths are
 * checked as text only; no file is opened here.
 */
#include "app/cli/CommandLine.h"

#include <cctype>
#include <charconv>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/cli/NumberText.h"

#ifndef PUPLINE_CONTENT_DIR
// Used when the build does not define the macro. It has to be a string literal, because Usage
// joins it to the literals around it at compile time.
#define PUPLINE_CONTENT_DIR "content"
#endif

namespace app {

// The limits and defaults in this text are written by hand. The limits are enforced in
// ParseCommandLine and most defaults sit in Options, so a change to one needs the same change
// here: "1 to 1000" for --levels, for example, repeats the bounds passed to Number, and 540x960
// repeats the width and height in Options.
const char* Usage() {
    return "usage:\n"
           "  pupline [play] [--save FILE] [--content DIR] [--preview] [--analytics FILE]\n"
           "               [--no-ads] [--ads-available WHEN] [--seed S] [--record FILE]\n"
           "               [--events] [--json] [--safe-area TOP,BOTTOM] [SETTINGS]\n"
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
           "      --seed S         the random seed (default: 1)\n"
           "      --record FILE    writes a replay of the run to FILE (not with --preview)\n"
           "      --events         prints the game's event lines, as autoplay does, and the\n"
           "                       final state line (--json: as JSON lines)\n"
           "      --safe-area TOP,BOTTOM  pixels of the game's screen a notch and a home bar take\n"
           "                       at the top and bottom, kept clear of the HUD (default: 0,0)\n"
           "      SETTINGS, the player's settings, kept in the save (default: as the save has "
           "them)\n"
           "      --sensitivity X    the steering's sensitivity, 0.5 to 2 (the save's default: 1)\n"
           "      --volume P         the sound volume in percent, 0 to 100 (default: 80)\n"
           "      --haptics on|off   vibration pulses (default: on)\n"
           "      --reduced-motion on|off  no slow motion, freeze frames or flashes (default: "
           "off)\n"
           "      --fps-cap N        the frame-rate cap: 30, 60, 120, or 0 for none (default: 60)\n"
           "  pupline autoplay [--levels N] [--seed S] [--save FILE] [--screenshots DIR] [--fps "
           "F]\n"
           "                   [--json] [--level-seconds T] [--fail-level N] [--size WxH]\n"
           "                   [--content DIR] [--analytics FILE] [--no-ads] [--ads-available "
           "WHEN]\n"
           "                   [--choice keep|sell|auto] [--no-upgrades] [--skill K] [--record "
           "FILE]\n"
           "                   [--safe-area TOP,BOTTOM] [SETTINGS]\n"
           "      plays headless as fast as the machine allows, a bot steering the finger; prints "
           "one\n"
           "      line per notable event and a summary.\n"
           "      --levels N         levels to play, 1 to 1000 (default: 1)\n"
           "      --seed S           the random seed (default: 1)\n"
           "      --save FILE        the save (default: a save in memory for this run only)\n"
           "      --screenshots DIR  PNGs of every screen into DIR (default: none), and all of\n"
           "                         them on one page, DIR/contact.png\n"
           "      --fps F            frames per game second, 1 to 1000 (default: 60)\n"
           "      --json             JSON lines instead of text (default: text)\n"
           "      --level-seconds T  a level not over by then is ended, 0.1 to 3600 (default: "
           "60)\n"
           "      --fail-level N     on level N of this run (from 1) the bot steers into "
           "obstacles\n"
           "                         until the run fails, then presses Try again; 0: none\n"
           "                         (default: none; with --screenshots level 3, or the last\n"
           "                         level of a shorter run, none with --levels 1)\n"
           "      --size WxH         the frame size (default: 540x960)\n"
           "      --analytics FILE   as for play (default: beside --save; none on the save in "
           "memory)\n"
           "      --no-ads, --ads-available WHEN  as for play; the bot closes every test advert\n"
           "      --choice C         the sell-or-keep answer: keep, sell or auto (default: auto)\n"
           "                         auto keeps a new collectible and sells one already owned\n"
           "      --no-upgrades      buys no upgrade in the menu (default: the bot buys the\n"
           "                         cheapest it can afford, again and again, before each level)\n"
           "      --record FILE      writes a replay of the run (the bot's finger) to FILE\n"
           "      --safe-area TOP,BOTTOM  as for play (default: 0,0)\n"
           "      SETTINGS           as for play\n"
           "      --skill K          how well the bot steers: perfect, average (misses a quarter\n"
           "                         of the gate rows) or poor (misses most) (default: perfect)\n"
           "  pupline replay FILE [--screenshots DIR] [--json] [--content DIR]\n"
           "      plays a replay back headless, on a save in memory, and prints the game's event\n"
           "      lines and the final state line as the run did; refuses a damaged replay or one\n"
           "      recorded on other content.\n"
           "      --screenshots DIR  writes PNGs of the moments worth seeing into DIR\n"
           "      --json             JSON lines instead of text (default: text)\n"
           "  pupline balance --out DIR [--levels N] [--players P] [--skill K] [--seed S]\n"
           "                  [--jobs J] [--content DIR]\n"
           "      plays P simulated players through N levels each, headless, as autoplay does\n"
           "      (player i with seed S + i), and writes DIR/levels.csv, charts (SVG) and\n"
           "      DIR/summary.txt.\n"
           "      --out DIR          the folder written (required)\n"
           "      --levels N         levels per player, 1 to 1000 (default: 1)\n"
           "      --players P        players, 1 to 10000 (default: 1)\n"
           "      --skill K          as for autoplay (default: perfect)\n"
           "      --seed S           player 0's seed (default: 1)\n"
           "      --jobs J           players played at once, 1 to 1024 (default: the cores)\n"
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
           "  --content DIR (play, autoplay, balance, replay, screenshot) and DIR (check-content): "
           "the "
           "content "
           "folder\n"
           "      (default: " PUPLINE_CONTENT_DIR ")\n";
}

namespace {

// A cursor over the arguments. While a method runs, args[i] is the option being read; after a
// successful Value it is that option's value. The methods that read values return false and set
// error on bad input, and write to their target only once the whole value has passed, so a refused
// value leaves the old one in place. The span does not own the strings, which must outlive the
// Parser.
struct Parser {
    std::span<const std::string> args;
    size_t i = 0;
    std::string error;

    // Keeps the first message and drops later ones, so the user sees the earliest mistake. It
    // returns false so that a caller can report and give up in one statement.
    bool Fail(std::string text) {
        if (error.empty()) error = std::move(text);
        return false;
    }
    // An argument starting with two dashes counts as a missing value, so "--save --json" reports
    // --save instead of saving to a file called --json. A single dash passes: in "--volume -5" the
    // -5 goes on to Number and its range check.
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
    // T comes from the target and the bounds together, so all three must have the same type: a
    // float option needs 1.0f, not 1. The bounds also appear in the error message, which therefore
    // follows any change to them.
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
            // std::to_string writes six decimals, so 0.5 arrives as "0.500000" and leaves as
            // "0.5". For 3600 the zeros go only as far as the point, which stops the loop; the
            // point is then dropped, leaving "3600" with its own zeros intact.
            std::string s = std::to_string(v);
            while (s.size() > 1 && s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
            return s;
        } else {
            return std::to_string(v);
        }
    }
    // A word `parse` reads into a T (an optional of it); `takes` says what it takes when not.
    template <class T, class Parse>
    bool Word(std::string_view option, T& out, Parse&& parse, const std::string& takes) {
        std::string text;
        if (!Value(option, text)) return false;
        // The result must test false when the text is refused and give the value through *v
        // otherwise. T may itself be an optional, as with fpsCap, in which case the assignment
        // fills it.
        const auto v = parse(text);
        if (!v) return Fail(std::string(option) + " takes " + takes + ", not '" + text + "'");
        out = *v;
        return true;
    }
    // Only the exact lower-case words count, so "On" is refused. The target is an optional so that
    // an option never given stays empty and can be told from "off".
    bool Switch(std::string_view option, std::optional<bool>& out) {
        std::string text;
        if (!Value(option, text)) return false;
        if (text != "on" && text != "off")
            return Fail(std::string(option) + " takes on or off, not '" + text + "'");
        out = text == "on";
        return true;
    }
    // Reads into a plain T first, because Number needs the bare type, then fills the optional. A
    // given 0 is thus kept apart from "not given", which matters for --volume 0.
    template <class T>
    bool Setting(std::string_view option, std::optional<T>& out, T min, T max) {
        T v{};
        if (!Number(option, v, min, max)) return false;
        out = v;
        return true;
    }
    // Two pixel counts, like 90,60.
    bool Cuts(std::string_view option, int& top, int& bottom) {
        std::string text;
        if (!Value(option, text)) return false;
        const size_t comma = text.find(',');
        // Accepts a piece only if the number uses up all of it: "90px" stops early and fails, and
        // an empty piece gives an error code. Negative counts and those above kMaxCut are refused
        // as well.
        auto whole = [](const char* from, const char* to, int& out) {
            const auto [end, ec] = std::from_chars(from, to, out);
            return ec == std::errc() && end == to && out >= 0 && out <= kMaxCut;
        };
        int a = 0, b = 0;
        const char* s = text.data();
        // The comma test has to come first, since s + comma is no valid pointer when none was
        // found. For "90,60" the comma is at 2, so the pieces are "90" and "60". "1,2,3" fails
        // because its second piece, "2,3", is not used up.
        const bool ok = comma != std::string::npos && whole(s, s + comma, a) &&
                        whole(s + comma + 1, s + text.size(), b);
        if (!ok)
            return Fail(std::string(option) + " takes TOP,BOTTOM (pixels, 0 to " +
                        std::to_string(kMaxCut) + " each), like 90,60, not '" + text + "'");
        top = a;
        bottom = b;
        return true;
    }
    // The largest cut allowed on either edge, itself included. The methods above can use it
    // because member function bodies are compiled as if the whole struct had been seen.
    static constexpr int kMaxCut = 4096;
    bool Size(std::string_view option, int& w, int& h) {
        std::string text;
        if (!Value(option, text)) return false;
        const size_t x = text.find('x');
        int a = 0, b = 0;
        const char* s = text.data();
        // The error code is not looked at, so the zeros in a and b matter. On an empty or
        // overflowing number from_chars leaves its target alone: in "99999999999x960" the end
        // pointer matches but a is still 0 and fails the lower limit of 16. "540x960" splits at
        // index 3 into 540 and 960. The separator must be a lower-case x.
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
    // Without this test, size() - 4 would wrap round to a huge value for a shorter path and substr
    // would throw.
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    // The cast to unsigned char is required: std::tolower is undefined for negative values, which
    // a plain char can hold in a non-ASCII path.
    for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return extension == ".png";
}

// The words here appear in error messages and should match those ParseCommandLine compares with.
// The return after the switch covers a value that is none of the enumerators.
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
        case Command::Replay:
            return "replay";
        case Command::Balance:
            return "balance";
        case Command::Help:
            return "--help";
    }
    return "?";
}

// A command whose only argument is an optional path (`what`: "file" or "folder") into `out`.
ParseResult OnePathAtMost(std::span<const std::string> args, Options& o, std::string& out,
                          const char* command, const char* what) {
    // args still holds the command word, so a size of 2 means one path was given. Two paths after
    // the command make 3 and are refused.
    if (args.size() > 2) return {std::nullopt, std::string(command) + " takes at most one " + what};
    if (args.size() == 2) {
        if (args[1].starts_with("--"))
            return {std::nullopt, "unknown option '" + args[1] + "' for " + command};
        if (args[1].empty())
            return {std::nullopt,
                    std::string(command) + " needs a " + what + ", not an empty path"};
        // out refers to a member of o, so it must be set before o is copied into the result. With
        // no path given it keeps what the caller had put there: the default folder for
        // check-content, an empty string for analytics.
        out = args[1];
    }
    return {o, {}};
}

}  // namespace

// Returns either options or an error, never both. The order matters: the command is settled first,
// because it decides which options are known, then the options are read, then the combinations are
// checked. An empty argument list leaves the command at Play, the default in Options.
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
        else if (first == "replay")
            o.command = Command::Replay;
        else if (first == "balance")
            o.command = Command::Balance;
        else if (first.starts_with("-"))
            o.command = Command::Play;  // `pupline --save F` plays
        else
            return {std::nullopt, "unknown command '" + first + "'"};
    }
    // Options start after the command word (or at once when play is implied).
    p.i = (!args.empty() && !args[0].starts_with("-")) ? 1 : 0;
    // Answered before the option loop, which would otherwise reject "--help" itself as an unknown
    // option when it comes first.
    if (o.command == Command::Help) {
        if (args.size() > 1) return {std::nullopt, "--help takes no arguments"};
        return {o, {}};
    }
    if (o.command == Command::CheckContent)
        return OnePathAtMost(args, o, o.contentDir, "check-content", "folder");
    if (o.command == Command::Analytics)
        return OnePathAtMost(args, o, o.analyticsPath, "analytics", "file");

    const Command c = o.command;
    // Exactly one of these is true from here on, as the other three commands have already
    // returned. Each option below is paired with the flags of the commands that accept it; with
    // another command it falls through to the "unknown option" message.
    const bool autoplay = c == Command::Autoplay, shot = c == Command::Screenshot,
               play = c == Command::Play, replay = c == Command::Replay,
               balance = c == Command::Balance;
    // Shared by screenshot and balance, which both require --out. Path returns true only for a
    // value that is present and not empty.
    bool sawOut = false;
    // Stops at the first error. In "autoplay --levels 3 --json" the index starts at 1, Value moves
    // it to 2 for the 3, and the loop's step takes it to 3, where --json stands. An option given
    // twice keeps its last value.
    for (; p.i < args.size() && p.error.empty(); ++p.i) {
        // A reference to the element, not to the index, so it still names the option after Value
        // has moved p.i on.
        const std::string& a = args[p.i];
        if (a == "--content")
            p.Path(a, o.contentDir, "a folder");
        else if (a == "--save" && (play || autoplay))
            p.Path(a, o.savePath, "a file");
        else if (a == "--levels" && (autoplay || balance))
            p.Number(a, o.levels, 1, 1000);
        else if (a == "--seed" && (autoplay || play || balance)) {
            // Read through a plain integer so that o.seed stays empty unless a valid number was
            // given; RunBalance, for one, puts in its own default of 1 then.
            uint64_t seed = 0;
            if (p.Number(a, seed, uint64_t{0}, UINT64_MAX)) o.seed = seed;
        } else if (a == "--screenshots" && (autoplay || replay))
            p.Path(a, o.screenshotDir, "a folder");
        else if (a == "--fps" && (autoplay || shot))
            p.Number(a, o.fps, 1.0f, 1000.0f);
        else if (a == "--json" && (autoplay || replay || play))
            o.json = true;
        else if (a == "--record" && (autoplay || play))
            p.Path(a, o.recordPath, "a file");
        else if (a == "--events" && play)
            o.events = true;
        else if (replay && o.replayPath.empty() && !a.starts_with("-")) {
            // An empty replayPath also means that no FILE has been seen yet, so an empty argument
            // gets its own message here. Once the path is set, a second bare argument skips this
            // branch and is reported as unexpected.
            if (a.empty())
                p.Fail("replay needs a replay FILE, not an empty path");
            else
                o.replayPath = a;
        } else if (a == "--level-seconds" && autoplay)
            p.Number(a, o.levelSeconds, 0.1f, 3600.0f);
        else if (a == "--fail-level" && autoplay)
            p.Setting(a, o.failLevel, 0, 1000);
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
        else if (a == "--ads-available" && (play || autoplay))
            p.Word(
                a, o.adsAvailable, AdsAvailability::Parse,
                "always, never or seconds from 0 to " + Parser::Show(AdsAvailability::kMaxSeconds));
        else if (a == "--choice" && autoplay)
            p.Word(a, o.choice, ParseSellKeepChoice, "keep, sell or auto");
        else if (a == "--no-upgrades" && autoplay)
            o.noUpgrades = true;
        else if (a == "--sensitivity" && (play || autoplay))
            p.Setting(a, o.sensitivity, 0.5f, 2.0f);
        else if (a == "--volume" && (play || autoplay))
            p.Setting(a, o.volume, 0, 100);
        else if (a == "--haptics" && (play || autoplay))
            p.Switch(a, o.haptics);
        else if (a == "--reduced-motion" && (play || autoplay))
            p.Switch(a, o.reducedMotion);
        else if (a == "--fps-cap" && (play || autoplay)) {
            // The range alone would let 45 through, so the number is also compared with the four
            // allowed caps. The 0 is returned as a value, not as an empty optional, because it
            // means uncapped.
            const auto cap = [](std::string_view text) {
                const std::optional<int> n = ParseNumberIn(text, 0, 120);
                const bool ok = n && (*n == 0 || *n == 30 || *n == 60 || *n == 120);
                return ok ? n : std::nullopt;
            };
            p.Word(a, o.fpsCap, cap, "30, 60, 120, or 0 for uncapped");
        } else if (a == "--skill" && (autoplay || balance))
            p.Word(a, o.skill, ParseSkill, "perfect, average or poor");
        else if (a == "--players" && balance)
            p.Number(a, o.players, 1, 10000);
        else if (a == "--jobs" && balance)
            p.Number(a, o.jobs, 1, 1024);
        else if (a == "--out" && balance)
            sawOut = p.Path(a, o.balanceOut, "a folder");
        else if (a == "--safe-area" && (play || autoplay || shot))
            p.Cuts(a, o.safeAreaTop, o.safeAreaBottom);
        else if (a.starts_with("-"))
            p.Fail("unknown option '" + a + "' for " + CommandName(c));
        else
            p.Fail("unexpected argument '" + a + "' for " + CommandName(c));
    }
    // These checks wait for the end of the loop because options may come in any order: "--json
    // --events" has to work as well as "--events --json". Each runs only while there is no error
    // yet.
    if (p.error.empty() && shot && !sawOut) p.Fail("screenshot needs --out FILE.png");
    if (p.error.empty() && replay && o.replayPath.empty()) p.Fail("replay needs the replay FILE");
    if (p.error.empty() && play && o.preview && !o.recordPath.empty())
        p.Fail("--record records the content's scenes; the built-in --preview level is not");
    if (p.error.empty() && play && o.json && !o.events)
        p.Fail("--json for play says how --events prints; give --events too");
    if (p.error.empty() && balance && !sawOut) p.Fail("balance needs --out DIR");
    // Without --out the path is empty and would fail this test too, but the missing-option error
    // set above already skips it, so the user gets the clearer message.
    if (p.error.empty() && shot && !HasPngExtension(o.out))
        p.Fail("screenshot writes a PNG: --out takes a FILE.png, not '" + o.out + "'");
    // On an error the partly filled options are dropped, so a caller cannot run with half of the
    // command line applied.
    if (!p.error.empty()) return {std::nullopt, p.error};
    return {o, {}};
}

}  // namespace app
