/*
 * Turns each reported event into one log line, JSON or plain text, and keeps the run's tallies
 * beside it. Report, ReportFields and EndLevel all funnel into Emit, which counts the kind, queues
 * a screenshot request if asked, writes the line when there is an output file and finally tells
 * the observer. Counting and requests therefore work without a log. Requests pile up until
 * TakeScreenshotRequests hands them over, and line_ and joined_ are scratch buffers reused from
 * event to event.
 */
#include "app/bot/AutoplayEvents.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/content/JsonDocument.h"
#include "engine/core/NumberChars.h"

namespace app {

namespace {
// Room kept from the start: every line of a run fits, and the game has fewer kinds than this.
constexpr size_t kLineRoom = 512;
constexpr size_t kKindRoom = 24;

template <class Number>
void AppendInteger(std::string& out, Number n) {
    // A 64-bit integer needs at most 20 characters, so the conversion can't run out of room.
    // to_chars writes no terminator, hence the append by range.
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, n);
    out.append(buffer, r.ptr);
}

void AppendJsonValue(std::string& out, const AutoplayEvents::Value& v) {
    if (const bool* b = std::get_if<bool>(&v))
        out += *b ? "true" : "false";
    else if (const int64_t* i = std::get_if<int64_t>(&v))
        AppendInteger(out, *i);
    else if (const double* d = std::get_if<double>(&v))
        AutoplayEvents::AppendJsonNumber(out, *d);
    else
        engine::AppendJsonString(out, std::get<std::string_view>(v));
}

// A text value: numbers as they are, words bare, anything with spaces or quotes quoted.
void AppendTextValue(std::string& out, const AutoplayEvents::Value& v) {
    // Text lines round to six significant digits for reading (0.1234567 gives 0.123457), while
    // JSON keeps digits that read back exactly.
    if (const double* d = std::get_if<double>(&v)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.6g", *d);
        out += buffer;
        return;
    }
    if (const std::string_view* s = std::get_if<std::string_view>(&v)) {
        // An empty string is quoted too, so that name="" still shows a value.
        if (s->empty() || s->find_first_of(" \t\"=\n") != std::string_view::npos)
            engine::AppendJsonString(out, *s);
        else
            out += *s;
        return;
    }
    AppendJsonValue(out, v);
}
}  // namespace

AutoplayEvents::AutoplayEvents(std::FILE* out, enum Format format) : out_(out), format_(format) {
    line_.reserve(kLineRoom);
    counts_.reserve(kKindRoom);
    screenshotRequests_.reserve(kKindRoom);
}

void AutoplayEvents::AppendJsonNumber(std::string& out, double value) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (value == 0) {
        out += std::signbit(value) ? "-0.0" : "0.0";
        return;
    }
    // The shortest digits that read back as the value, as d.ddde±x.
    char sci[40];
    const auto r =
        engine::FloatToChars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    const char* p = sci;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    char digits[24];
    int count = 0;
    // Collects the digits without the point: 1234.5 arrives as 1.2345e+03 and leaves 12345, count
    // 5. A double's shortest form has at most 17 digits, so the buffer holds them.
    for (; p != r.ptr && *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    int exponent = 0;
    // from_chars rejects a leading plus, so it is skipped; a minus is left for it to read.
    if (p != r.ptr) std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, exponent);
    // The value is 0.digits x 10^point.
    const int point = exponent + 1;
    constexpr int kMostWholeDigits = 15, kFewestPoint = -4;
    // Whole numbers: 1500 has digits 15 and point 4, so two zeros are added, giving 1500.0. The
    // ".0" keeps it recognisable as a floating-point value.
    if (count <= point && point <= kMostWholeDigits) {
        out.append(digits, static_cast<size_t>(count));
        out.append(static_cast<size_t>(point - count), '0');
        out += ".0";
    } else if (0 < point && point <= kMostWholeDigits) {
        // The point falls inside the digits: 12345 with point 4 gives 1234.5.
        out.append(digits, static_cast<size_t>(point));
        out += '.';
        out.append(digits + point, static_cast<size_t>(count - point));
    } else if (kFewestPoint < point && point <= 0) {
        // Small fractions: 0.00012 has digits 12 and point -3, so three zeros come first. 0.00001
        // has point -4 and takes the exponent form below.
        out += "0.";
        out.append(static_cast<size_t>(-point), '0');
        out.append(digits, static_cast<size_t>(count));
    } else {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits + 1, static_cast<size_t>(count - 1));
        }
        // Back to an exponent for d.ddd, padded to two digits: 1e-05, 1e+15.
        const int e = point - 1;
        out += e < 0 ? "e-" : "e+";
        const int magnitude = e < 0 ? -e : e;
        if (magnitude < 10) out += '0';
        AppendInteger(out, magnitude);
    }
}

void AutoplayEvents::FormatInto(std::string& line, std::string_view kind, const Field* first,
                                const Field* begin, const Field* end) const {
    line.clear();
    if (format_ == Format::Json) {
        line += "{\"t\":";
        // Rounded to milliseconds first, or the shortest form would print the clock's full run of
        // digits.
        AppendJsonNumber(line, std::round(seconds_ * 1000.0) / 1000.0);
        line += ",\"frame\":";
        AppendInteger(line, frame_);
        line += ",\"event\":";
        engine::AppendJsonString(line, kind);
        auto field = [&](const Field& f) {
            line += ',';
            engine::AppendJsonString(line, f.name);
            line += ':';
            AppendJsonValue(line, f.value);
        };
        if (first) field(*first);
        for (const Field* f = begin; f != end; ++f) field(*f);
        line += '}';
        return;
    }
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%8.2fs  ", seconds_);
    line += stamp;
    line += kind;
    auto field = [&](const Field& f) {
        line += ' ';
        line += f.name;
        line += '=';
        AppendTextValue(line, f.value);
    };
    if (first) field(*first);
    for (const Field* f = begin; f != end; ++f) field(*f);
}

void AutoplayEvents::Emit(std::string_view kind, const Field* first, const Field* begin,
                          const Field* end, bool worthAScreenshot) {
    auto it = counts_.begin();
    while (it != counts_.end() && it->first != kind) ++it;
    // Kinds stay in the order first seen. The iterator is taken anew from emplace, since growth
    // invalidates the old one.
    if (it == counts_.end()) it = counts_.emplace(counts_.end(), std::string(kind), 0);
    ++it->second;
    ++total_;
    if (worthAScreenshot) screenshotRequests_.emplace_back(kind);
    if (out_) {
        FormatInto(line_, kind, first, begin, end);
        line_ += '\n';
        std::fwrite(line_.data(), 1, line_.size(), out_);
        // Flushed per event, so the log is complete up to the last one if the run dies.
        std::fflush(out_);
    }
    if (!observer_) return;
    if (!first) {
        observer_->Seen(*this, kind, std::span<const Field>(begin, end));
        return;
    }
    // The observer gets one contiguous span, so the leading reason is joined to the other fields
    // here. The next EndLevel overwrites the buffer, so the span must not be kept.
    joined_.clear();
    joined_.push_back(*first);
    joined_.insert(joined_.end(), begin, end);
    observer_->Seen(*this, kind, joined_);
}

void AutoplayEvents::Report(std::string_view kind, std::initializer_list<Field> fields,
                            bool worthAScreenshot) {
    Emit(kind, nullptr, fields.begin(), fields.end(), worthAScreenshot);
}

void AutoplayEvents::ReportFields(std::string_view kind, std::span<const Field> fields,
                                  bool worthAScreenshot) {
    Emit(kind, nullptr, fields.data(), fields.data() + fields.size(), worthAScreenshot);
}

void AutoplayEvents::EndLevel(std::string_view reason, std::initializer_list<Field> fields) {
    const Field why("reason", reason);
    // Set before Emit, so the flag already holds while the observer runs.
    levelEnded_ = true;
    Emit("level_end", &why, fields.begin(), fields.end(), true);
}

std::vector<std::string> AutoplayEvents::TakeScreenshotRequests() {
    std::vector<std::string> out;
    // The swap gives the caller the buffer and leaves the queue empty, so each request is
    // delivered once; room is then reserved afresh.
    out.swap(screenshotRequests_);
    screenshotRequests_.reserve(kKindRoom);
    return out;
}

int AutoplayEvents::Count(std::string_view kind) const {
    for (const auto& [k, n] : counts_)
        if (k == kind) return n;
    return 0;
}

}  // namespace app
