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
//
// A line is formatted into a buffer the log keeps and written with fwrite, so reporting an event
// allocates nothing once the buffer, the counts and the screenshot requests have grown to the
// run's longest line and its handful of kinds (kinds and field names are short words; the
// fields' names of one event are distinct). Field values are not copied: a text value is seen
// for the duration of the Report call.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace app {

class AutoplayEvents {
public:
    using Value = std::variant<bool, int64_t, double, std::string_view>;
    struct Field {
        std::string_view name;
        Value value;

        Field(std::string_view n, bool v) : name(n), value(v) {}
        Field(std::string_view n, int v) : name(n), value(int64_t{v}) {}
        Field(std::string_view n, int64_t v) : name(n), value(v) {}
        Field(std::string_view n, uint64_t v) : name(n), value(static_cast<int64_t>(v)) {}
        Field(std::string_view n, float v) : name(n), value(double{v}) {}
        Field(std::string_view n, double v) : name(n), value(v) {}
        Field(std::string_view n, const char* v) : name(n), value(std::string_view(v)) {}
        Field(std::string_view n, const std::string& v) : name(n), value(std::string_view(v)) {}
        Field(std::string_view n, std::string_view v) : name(n), value(v) {}
    };
    enum class Format { Text, Json };

    // Lines go to `out` (not owned; nullptr prints nothing, for tests that only count).
    explicit AutoplayEvents(std::FILE* out = stdout, Format format = Format::Text);

    // Told every event as it is reported, with all its fields (a level_end's "reason" first),
    // after it is counted and printed: what reads a run's figures (a balance run's per-level
    // rows) reads the same reports the lines show. The fields are seen for the call only.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void Seen(const AutoplayEvents& events, std::string_view kind,
                          std::span<const Field> fields) = 0;
    };
    // One observer at a time (nullptr: none); not owned, it must outlive its watch.
    void SetObserver(Observer* observer) { observer_ = observer; }

    // The moment events are stamped with; the runner sets it every frame.
    void SetClock(uint64_t frame, double seconds) {
        frame_ = frame;
        seconds_ = seconds;
    }

    // Prints and counts one event. `kind` is a short snake_case word; field names likewise.
    void Report(std::string_view kind, std::initializer_list<Field> fields = {},
                bool worthAScreenshot = false);
    // The same, with fields only known at run time.
    void ReportFields(std::string_view kind, std::span<const Field> fields,
                      bool worthAScreenshot = false);
    // The game says the level is over; reports "level_end" with the reason and the fields.
    void EndLevel(std::string_view reason, std::initializer_list<Field> fields = {});

    [[nodiscard]] uint64_t frame() const { return frame_; }
    [[nodiscard]] double seconds() const { return seconds_; }

    // Whether EndLevel was called since the last ClearLevelEnd (the runner moves on then).
    [[nodiscard]] bool levelEnded() const { return levelEnded_; }
    void ClearLevelEnd() { levelEnded_ = false; }

    // Kinds of the events reported worth a screenshot since they were last taken or cleared,
    // in order; Take hands them over, Clear drops them (keeping the list's room).
    [[nodiscard]] std::vector<std::string> TakeScreenshotRequests();
    [[nodiscard]] const std::vector<std::string>& screenshotRequests() const {
        return screenshotRequests_;
    }
    void ClearScreenshotRequests() { screenshotRequests_.clear(); }
    [[nodiscard]] bool screenshotRequested() const { return !screenshotRequests_.empty(); }

    // How many events of a kind were reported; every kind with its count, in the order the
    // kinds were first reported.
    [[nodiscard]] int Count(std::string_view kind) const;
    [[nodiscard]] const std::vector<std::pair<std::string, int>>& counts() const { return counts_; }
    [[nodiscard]] int total() const { return total_; }

    // One line as it would be printed (no newline).
    [[nodiscard]] std::string Format(std::string_view kind,
                                     std::initializer_list<Field> fields) const {
        std::string line;
        FormatInto(line, kind, nullptr, fields.begin(), fields.end());
        return line;
    }

    // A JSON number laid out as nlohmann::json prints a double: the shortest digits that read
    // back as `value`, with ".0" on whole numbers and an exponent outside 1e-5..1e15 ("null" for
    // NaN and infinities). Appended to `out`. (For a few values, 7e22 say, nlohmann's digits are
    // one longer than the shortest; both read back as the same double.)
    static void AppendJsonNumber(std::string& out, double value);

private:
    // The line of `kind` with `first` (when not null) and then [begin, end) as its fields.
    void FormatInto(std::string& line, std::string_view kind, const Field* first,
                    const Field* begin, const Field* end) const;
    void Emit(std::string_view kind, const Field* first, const Field* begin, const Field* end,
              bool worthAScreenshot);

    std::FILE* out_;
    enum Format format_;
    uint64_t frame_ = 0;
    double seconds_ = 0;
    bool levelEnded_ = false;
    std::vector<std::string> screenshotRequests_;
    std::vector<std::pair<std::string, int>> counts_;
    int total_ = 0;
    std::string line_;  // the line being written
    Observer* observer_ = nullptr;
    // An event's fields in one piece for the observer when the first comes apart (kept for its
    // capacity).
    std::vector<Field> joined_;
};

}  // namespace app
