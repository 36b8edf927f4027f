// The event log of a headless run: every notable moment (a level starting, a gate taken, a
// payout, ...) is reported here as a kind and a few named fields, printed at once as one text
// line or one JSON line, and counted for the summary.
//
// Who reports: the autoplay runner reports what it sees itself (scene loads, level starts and
// ends, screenshots, the summary). The game knows nothing of the app, so the game's moments come
// through small adapters in app/ that listen to the game's own signals and call Report. A
// reporter marks an event worth a screenshot when a picture of that moment says something (a
// gate taken, the payout); the runner takes it after the frame.
//
// Text lines:  `   12.34s  gate  value=25 op="x2"` (time of play, kind, fields in order)
// JSON lines:  {"t":12.34,"frame":740,"event":"gate","value":25,"op":"x2"}
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace app {

class AutoplayEvents {
public:
    using Value = std::variant<bool, int64_t, double, std::string>;
    struct Field {
        std::string_view name;
        Value value;

        Field(std::string_view n, bool v) : name(n), value(v) {}
        Field(std::string_view n, int v) : name(n), value(int64_t{v}) {}
        Field(std::string_view n, int64_t v) : name(n), value(v) {}
        Field(std::string_view n, uint64_t v) : name(n), value(static_cast<int64_t>(v)) {}
        Field(std::string_view n, float v) : name(n), value(double{v}) {}
        Field(std::string_view n, double v) : name(n), value(v) {}
        Field(std::string_view n, const char* v) : name(n), value(std::string(v)) {}
        Field(std::string_view n, std::string v) : name(n), value(std::move(v)) {}
        Field(std::string_view n, std::string_view v) : name(n), value(std::string(v)) {}
    };
    enum class Format { Text, Json };

    // Lines go to `out` (not owned; nullptr prints nothing, for tests that only count).
    explicit AutoplayEvents(std::FILE* out = stdout, Format format = Format::Text)
        : out_(out), format_(format) {}

    // The moment events are stamped with; the runner sets it every frame.
    void SetClock(uint64_t frame, double seconds) {
        frame_ = frame;
        seconds_ = seconds;
    }

    // Prints and counts one event. `kind` is a short snake_case word; field names likewise.
    void Report(std::string_view kind, std::initializer_list<Field> fields = {},
                bool worthAScreenshot = false);
    // The game says the level is over; reports "level_end" with the reason and the fields.
    void EndLevel(std::string_view reason, std::initializer_list<Field> fields = {});

    // Whether EndLevel was called since the last ClearLevelEnd (the runner moves on then).
    [[nodiscard]] bool levelEnded() const { return levelEnded_; }
    void ClearLevelEnd() { levelEnded_ = false; }

    // Kinds of the events reported worth a screenshot since the last call, in order.
    [[nodiscard]] std::vector<std::string> TakeScreenshotRequests();
    [[nodiscard]] bool screenshotRequested() const { return !screenshotRequests_.empty(); }

    // How many events of a kind were reported; every kind with its count.
    [[nodiscard]] int Count(std::string_view kind) const;
    [[nodiscard]] const std::map<std::string, int, std::less<>>& counts() const { return counts_; }
    [[nodiscard]] int total() const { return total_; }

    // One line as it would be printed (no newline).
    [[nodiscard]] std::string Format(std::string_view kind,
                                     std::initializer_list<Field> fields) const {
        return FormatRange(kind, fields.begin(), fields.end());
    }

private:
    std::string FormatRange(std::string_view kind, const Field* begin, const Field* end) const;
    void Emit(std::string_view kind, const Field* begin, const Field* end, bool worthAScreenshot);

    std::FILE* out_;
    enum Format format_;
    uint64_t frame_ = 0;
    double seconds_ = 0;
    bool levelEnded_ = false;
    std::vector<std::string> screenshotRequests_;
    std::map<std::string, int, std::less<>> counts_;
    int total_ = 0;
};

}  // namespace app
