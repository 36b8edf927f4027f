/*
 * Turns a recording of input and frame steps into line-based text and back. The writer builds its
 * lines in a fixed buffer and holds equal steps back to write them as one line, releasing them
 * before any other event so that order is kept. The reader goes through three stages, the format
 * line, the header up to 'boot' and the events up to 'done', and stops at the first line it can't
 * accept. Both sides spell out the same words and number forms, so a change to one needs the same
 * change in the other.
 */
#include "app/replay/ReplayFile.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/BitCast.h"
#include "engine/core/NumberChars.h"

namespace app {

namespace {

constexpr std::string_view kMagic = "pupline-replay";
// The reader accepts exactly this number, so raising it makes recordings of the earlier format
// unreadable.
constexpr int kVersion = 1;

// Reader::Read tests for these same words. The "?" serves a value that no case names, and the
// reader would refuse such a line as unknown.
const char* KindWord(engine::PointerEvent::Kind kind) {
    using K = engine::PointerEvent::Kind;
    switch (kind) {
        case K::Down:
            return "down";
        case K::Move:
            return "move";
        case K::Up:
            return "up";
        case K::Cancel:
            return "cancel";
    }
    return "?";
}

}  // namespace

// Padded with zeros because the reader insists on 16 digits: 255 becomes 00000000000000ff.
std::string HexDigest(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// --- Writing ---

void ReplayWriter::Put(std::string_view text) {
    // Bounded by the room left in line_: text past it is cut off, so a line has to fit the buffer
    // to read back whole.
    const size_t n = std::min(text.size(), sizeof line_ - used_);
    std::memcpy(line_ + used_, text.data(), n);
    used_ += n;
}

void ReplayWriter::PutInt(int64_t value) {
    const auto r = std::to_chars(line_ + used_, line_ + sizeof line_, value);
    // A number goes in whole or not at all: when it doesn't fit, used_ stays put and the digits
    // aren't counted as part of the line.
    if (r.ec == std::errc()) used_ = static_cast<size_t>(r.ptr - line_);
}

void ReplayWriter::PutUnsigned(uint64_t value) {
    const auto r = std::to_chars(line_ + used_, line_ + sizeof line_, value);
    if (r.ec == std::errc()) used_ = static_cast<size_t>(r.ptr - line_);
}

void ReplayWriter::PutFloat(float value) {
    // The shortest digits that read back as the same float.
    const auto r = engine::FloatToChars(line_ + used_, line_ + sizeof line_, value);
    if (r.ec == std::errc()) used_ = static_cast<size_t>(r.ptr - line_);
}

void ReplayWriter::PutText(std::string_view text) {
    // Texts of the header only (keys and values of the save): written straight out, any length.
    std::fwrite(line_, 1, used_, out_);
    // What was buffered has just gone out ahead of the quoted text. Without the reset, Line would
    // write it a second time.
    used_ = 0;
    std::string quoted = "\"";
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 is -61 and would pass for a control character.
        // As unsigned it is 195 and goes through unescaped, so UTF-8 text stays readable.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            char hex[8];
            // Two digits each time, since the reader takes exactly two: byte 1 becomes \x01, and a
            // digit following it in the text isn't mistaken for part of the escape.
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            quoted += hex;
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    std::fwrite(quoted.data(), 1, quoted.size(), out_);
}

void ReplayWriter::Line() {
    std::fwrite(line_, 1, used_, out_);
    std::fputc('\n', out_);
    used_ = 0;
}

// Writes the held steps as one line: three frames of 0.5 give "step 0.5 x3", a single one just
// "step 0.5". A count of zero means nothing is held, so calling it again is harmless.
void ReplayWriter::FlushStep() {
    // Called before a line is begun, so the buffer is free.
    if (pendingCount_ == 0) return;
    Put("step ");
    PutFloat(pendingDt_);
    if (pendingCount_ > 1) {
        Put(" x");
        PutUnsigned(pendingCount_);
    }
    pendingCount_ = 0;
    Line();
}

// Has to come first, as it doesn't release held steps. The reader demands each of these lines
// before 'boot', in whatever order, except the 'save' ones, which may be absent or repeated.
void ReplayWriter::Header(const ReplayHeader& h) {
    Put(kMagic);
    Put(" ");
    PutInt(kVersion);
    Line();
    Put("content ");
    Put(HexDigest(h.content));
    Line();
    Put("seed ");
    PutUnsigned(h.seed);
    Line();
    Put("screen ");
    PutInt(h.width);
    Put(" ");
    PutInt(h.height);
    Line();
    Put(h.ads ? "ads on" : "ads off");
    Line();
    Put("available ");
    switch (h.available.mode) {
        case AdsAvailability::Mode::Always:
            Put("always");
            break;
        case AdsAvailability::Mode::Never:
            Put("never");
            break;
        case AdsAvailability::Mode::AfterSeconds:
            PutFloat(h.available.seconds);
            break;
    }
    Line();
    Put("advert-seconds ");
    PutFloat(h.advertSeconds);
    Line();
    for (const engine::StoreEntry& e : h.save) {
        using T = engine::StoreEntry::Type;
        // The type word tells the reader how to parse the value, so it must agree with the branch
        // taken below. A line looks like: save int "coins" 12.
        Put(e.type == T::Int ? "save int " : e.type == T::Float ? "save float " : "save text ");
        PutText(e.key);
        Put(" ");
        if (e.type == T::Int)
            PutInt(e.intValue);
        else if (e.type == T::Float)
            PutFloat(e.floatValue);
        else
            PutText(e.stringValue);
        Line();
    }
    Put("boot");
    Line();
}

void ReplayWriter::Pointer(const engine::PointerEvent& e) {
    FlushStep();
    Put(KindWord(e.kind));
    Put(" ");
    PutInt(e.fingerId);
    // A cancel has no position, and the reader expects none: "cancel 0 touch" against "down 0
    // 120.5 300 touch".
    if (e.kind != engine::PointerEvent::Kind::Cancel) {
        Put(" ");
        PutFloat(e.position.x);
        Put(" ");
        PutFloat(e.position.y);
    }
    Put(e.mouse ? " mouse" : " touch");
    Line();
}

void ReplayWriter::Size(int width, int height) {
    FlushStep();
    Put("size ");
    PutInt(width);
    Put(" ");
    PutInt(height);
    Line();
}

void ReplayWriter::SafeArea(const engine::Rect& area) {
    FlushStep();
    Put("safe-area ");
    PutFloat(area.x);
    Put(" ");
    PutFloat(area.y);
    Put(" ");
    PutFloat(area.width);
    Put(" ");
    PutFloat(area.height);
    Line();
}

void ReplayWriter::Focus(bool focused) {
    FlushStep();
    Put(focused ? "focus on" : "focus off");
    Line();
}

// The reason is written unquoted and read back as one word, so it must be non-empty and hold no
// space or newline.
void ReplayWriter::LevelEnd(std::string_view reason) {
    FlushStep();
    Put("level-end ");
    Put(reason);
    Line();
}

void ReplayWriter::Load(int scene) {
    FlushStep();
    Put("load ");
    PutInt(scene);
    Line();
}

// Adds frames to the held run when dt is the same, otherwise writes that run out and starts
// another. dt is compared by its bits because == would merge 0 with -0, and the replay would then
// step with a different value than was recorded. The total grows here, not when the line is
// written.
void ReplayWriter::Step(float dt, uint64_t count) {
    if (count == 0) return;
    if (pendingCount_ > 0 && engine::BitCast<uint32_t>(dt) != engine::BitCast<uint32_t>(pendingDt_))
        FlushStep();
    pendingDt_ = dt;
    pendingCount_ += count;
    frames_ += count;
}

// Ends the recording: the last held steps go out first, then the total, which the reader checks
// against its own sum. The stream is flushed but not closed.
uint64_t ReplayWriter::Done() {
    FlushStep();
    Put("done ");
    PutUnsigned(frames_);
    Line();
    std::fflush(out_);
    return frames_;
}

// Uses the same writer as a live recording, so adjacent steps with the same dt are merged: items
// of 0.5 x2 and 0.5 x3 come out as "step 0.5 x5". The total on the 'done' line is counted from the
// items, not taken from the replay.
void WriteReplay(std::FILE* out, const Replay& replay) {
    ReplayWriter w(out);
    w.Header(replay.header);
    for (const ReplayItem& item : replay.items) {
        switch (item.kind) {
            case ReplayItem::Kind::Pointer:
                w.Pointer(item.pointer);
                break;
            case ReplayItem::Kind::Size:
                w.Size(item.width, item.height);
                break;
            case ReplayItem::Kind::SafeArea:
                w.SafeArea(item.safeArea);
                break;
            case ReplayItem::Kind::Focus:
                w.Focus(item.focused);
                break;
            case ReplayItem::Kind::LevelEnd:
                w.LevelEnd(item.reason);
                break;
            case ReplayItem::Kind::Load:
                w.Load(item.scene);
                break;
            case ReplayItem::Kind::Step:
                w.Step(item.dt, item.count);
                break;
        }
    }
    w.Done();
}

// --- Reading ---

namespace {

// Parses one text in a single pass. NextLine picks a line, then the small parsers each take their
// part off the front of rest_ and return false when it doesn't fit, which lets Read chain them
// with && and finish with End. It keeps views into the text, which must outlive it.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    ReplayReadResult Read() {
        Replay r;
        bool booted = false, done = false, sawSeed = false, sawScreen = false, sawAds = false,
             sawAvailable = false, sawAdvert = false, sawContent = false;
        while (NextLine()) {
            if (line_ == 1) {
                // The wide range lets any plausible version number through to the next check,
                // which names it, instead of calling the file no replay at all.
                if (!Word(kMagic) || !Int(version_, 0, 1000000) || !End())
                    return Fail("not a pupline replay (it starts with 'pupline-replay 1')");
                if (version_ != kVersion)
                    return Fail("replay format version " + std::to_string(version_) +
                                ", this build reads version " + std::to_string(kVersion));
                continue;
            }
            // Holds for an empty line as well. The newline that ends the 'done' line itself starts
            // no further line.
            if (done) return Fail("a line after 'done'");
            std::string_view word;
            // Also taken for a line that begins with a space, as its first word is empty.
            if (!Token(word)) return Fail("an empty line");
            if (!booted) {
                // Marks a header line as seen and is false the second time, so a repeated line is
                // refused rather than replacing the first value.
                const auto once = [&](bool& seen) {
                    if (seen) return false;
                    seen = true;
                    return true;
                };
                if (word == "content") {
                    if (!once(sawContent)) return Twice(word);
                    std::string_view hex;
                    // The length is checked apart from the digits, because ParseHex alone would
                    // take a shorter number.
                    if (!Token(hex) || hex.size() != 16 || !ParseHex(hex, r.header.content) ||
                        !End())
                        return Bad("content takes a digest of 16 hex digits");
                } else if (word == "seed") {
                    if (!once(sawSeed)) return Twice(word);
                    if (!Unsigned(r.header.seed) || !End()) return Bad("seed takes a number");
                } else if (word == "screen") {
                    if (!once(sawScreen)) return Twice(word);
                    if (!Int(r.header.width, 1, 100000) || !Int(r.header.height, 1, 100000) ||
                        !End())
                        return Bad("screen takes WIDTH HEIGHT in pixels");
                } else if (word == "ads") {
                    if (!once(sawAds)) return Twice(word);
                    if (!OnOff(r.header.ads) || !End()) return Bad("ads takes on or off");
                } else if (word == "available") {
                    if (!once(sawAvailable)) return Twice(word);
                    std::string_view when;
                    // ParseFloat lets a NaN through, but a comparison with NaN is false, so the
                    // range test below refuses it.
                    float seconds = 0;
                    if (!Token(when)) return Bad("available takes always, never or SECONDS");
                    if (when == "always")
                        r.header.available = {AdsAvailability::Mode::Always, 0};
                    else if (when == "never")
                        r.header.available = {AdsAvailability::Mode::Never, 0};
                    else if (ParseFloat(when, seconds) && seconds >= 0 &&
                             seconds <= AdsAvailability::kMaxSeconds)
                        r.header.available = {AdsAvailability::Mode::AfterSeconds, seconds};
                    else
                        return Bad("available takes always, never or SECONDS");
                    if (!End()) return Bad("available takes always, never or SECONDS");
                } else if (word == "advert-seconds") {
                    if (!once(sawAdvert)) return Twice(word);
                    if (!Float(r.header.advertSeconds) || r.header.advertSeconds < 0 || !End())
                        return Bad("advert-seconds takes seconds");
                } else if (word == "save") {
                    engine::StoreEntry e;
                    std::string_view type;
                    // Text also takes the space behind the closing quote, so the value's parser
                    // starts right on the value.
                    if (!Token(type) || !Text(e.key))
                        return Bad("save takes int, float or text, a quoted key and a value");
                    // Stays false for a type word that matches none of the branches, so an unknown
                    // type gets the same message as a bad value.
                    bool ok = false;
                    if (type == "int") {
                        e.type = engine::StoreEntry::Type::Int;
                        ok = Int(e.intValue, std::numeric_limits<int32_t>::min(),
                                 std::numeric_limits<int32_t>::max());
                    } else if (type == "float") {
                        e.type = engine::StoreEntry::Type::Float;
                        ok = AnyFloat(e.floatValue);
                    } else if (type == "text") {
                        e.type = engine::StoreEntry::Type::String;
                        ok = Text(e.stringValue);
                    }
                    if (!ok || !End())
                        return Bad("save takes int, float or text, a quoted key and a value");
                    r.header.save.push_back(std::move(e));
                } else if (word == "boot") {
                    if (!End()) return Bad("boot takes nothing");
                    // Names the first absent line in this order, one for each failed read. 'save'
                    // isn't listed, since a recording may start from an empty store.
                    const char* missing = !sawContent     ? "content"
                                          : !sawSeed      ? "seed"
                                          : !sawScreen    ? "screen"
                                          : !sawAds       ? "ads"
                                          : !sawAvailable ? "available"
                                          : !sawAdvert    ? "advert-seconds"
                                                          : nullptr;
                    if (missing)
                        return Fail(std::string("boot before the header's '") + missing + "' line");
                    booted = true;
                } else {
                    return Unknown(word, "before boot");
                }
                continue;
            }
            ReplayItem item;
            item.line = line_;
            using K = ReplayItem::Kind;
            using P = engine::PointerEvent::Kind;
            if (word == "down" || word == "move" || word == "up" || word == "cancel") {
                item.kind = K::Pointer;
                item.pointer.kind = word == "down"   ? P::Down
                                    : word == "move" ? P::Move
                                    : word == "up"   ? P::Up
                                                     : P::Cancel;
                std::string_view device;
                bool ok = Int(item.pointer.fingerId, std::numeric_limits<int>::min(),
                              std::numeric_limits<int>::max());
                if (ok && item.pointer.kind != P::Cancel)
                    ok = Float(item.pointer.position.x) && Float(item.pointer.position.y);
                // The device word is taken only when the finger and the position have parsed;
                // after a failure `ok` short-circuits the rest.
                ok = ok && Token(device) && (device == "touch" || device == "mouse") && End();
                if (!ok)
                    return Bad(std::string(word) + " takes FINGER" +
                               (item.pointer.kind != P::Cancel ? " X Y" : "") + " touch|mouse");
                item.pointer.mouse = device == "mouse";
            } else if (word == "size") {
                item.kind = K::Size;
                if (!Int(item.width, 1, 100000) || !Int(item.height, 1, 100000) || !End())
                    return Bad("size takes WIDTH HEIGHT in pixels");
            } else if (word == "safe-area") {
                item.kind = K::SafeArea;
                engine::Rect& a = item.safeArea;
                if (!Float(a.x) || !Float(a.y) || !Float(a.width) || !Float(a.height) || !End() ||
                    !(a.width > 0) || !(a.height > 0))
                    return Bad("safe-area takes X Y WIDTH HEIGHT in pixels, a size above 0");
            } else if (word == "focus") {
                item.kind = K::Focus;
                if (!OnOff(item.focused) || !End()) return Bad("focus takes on or off");
            } else if (word == "level-end") {
                item.kind = K::LevelEnd;
                std::string_view reason;
                if (!Token(reason) || !End()) return Bad("level-end takes a reason");
                item.reason = reason;
            } else if (word == "load") {
                item.kind = K::Load;
                if (!Int(item.scene, 0, 100000) || !End()) return Bad("load takes a build index");
            } else if (word == "step") {
                item.kind = K::Step;
                std::string_view times;
                if (!Float(item.dt) || item.dt < 0 || item.dt > kMaxStepSeconds)
                    return Bad("step takes a dt of 0 to 1 seconds");
                // The count is optional. For "step 0.5 x3" the word is "x3" and the digits after
                // the x give 3; a bare "x" is too short, and "x0" is refused because a step line
                // must make at least one frame.
                if (Token(times)) {
                    if (times.size() < 2 || times[0] != 'x' ||
                        !ParseUnsigned(times.substr(1), item.count) || item.count == 0)
                        return Bad("step takes a dt and xCOUNT frames");
                }
                if (!End()) return Bad("step takes a dt and xCOUNT frames");
                // Compared by subtraction, as adding first could wrap around and slip past the
                // test. r.frames never exceeds the maximum, so the difference can't go below zero.
                if (item.count > std::numeric_limits<uint64_t>::max() - r.frames)
                    return Bad("the steps make more frames than a count holds");
                r.frames += item.count;
            } else if (word == "done") {
                uint64_t frames = 0;
                if (!Unsigned(frames) || !End()) return Bad("done takes the frames stepped");
                // Catches step lines that were lost or altered while the file otherwise still
                // parses.
                if (frames != r.frames)
                    return Fail("done says " + std::to_string(frames) + " frames, the steps make " +
                                std::to_string(r.frames));
                done = true;
                continue;
            } else {
                return Unknown(word, "after boot");
            }
            r.items.push_back(std::move(item));
        }
        // No line was ever read, which happens only for a text of zero length; a lone newline
        // already counts as an empty first line.
        if (line_ == 0) return Fail("the file is empty");
        if (!booted) return Fail("the file ends before 'boot'");
        if (!done) return Fail("the file ends without 'done': the recording was cut short");
        return {std::move(r), {}};
    }

private:
    ReplayReadResult Fail(const std::string& what) const {
        return {std::nullopt, "line " + std::to_string(line_) + ": " + what};
    }
    ReplayReadResult Bad(const std::string& what) const {
        return Fail(what + ": '" + std::string(current_) + "'");
    }
    ReplayReadResult Twice(std::string_view word) const {
        return Fail("a second '" + std::string(word) + "' line");
    }
    ReplayReadResult Unknown(std::string_view word, const char* where) const {
        return Fail("unknown line '" + std::string(word) + "' " + where);
    }

    // The last line counts with or without its newline: "a" and "a\n" are both one line, "a\n\n"
    // is two. Only '\n' ends a line; a carriage return stays in it.
    bool NextLine() {
        if (pos_ >= text_.size()) return false;
        const size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) {
            current_ = text_.substr(pos_);
            pos_ = text_.size();
        } else {
            current_ = text_.substr(pos_, end - pos_);
            pos_ = end + 1;
        }
        rest_ = current_;
        ++line_;
        return true;
    }
    // The next word, up to a space; false at the line's end.
    bool Token(std::string_view& out) {
        if (rest_.empty()) return false;
        // Words are one space apart: "a b" gives "a" and leaves "b", while a second space makes an
        // empty word, which is false. One space after the last word leaves nothing behind, so End
        // still holds.
        const size_t space = rest_.find(' ');
        out = rest_.substr(0, space);
        rest_ = space == std::string_view::npos ? std::string_view() : rest_.substr(space + 1);
        return !out.empty();
    }
    bool End() const { return rest_.empty(); }
    bool Word(std::string_view expected) {
        std::string_view w;
        return Token(w) && w == expected;
    }
    // The whole word must be the number: "12x" stops at the x and is refused. The range is tested
    // on 64 bits before the cast, so narrowing can't change the value, and `out` is untouched on
    // failure.
    template <class T>
    bool Int(T& out, int64_t min, int64_t max) {
        std::string_view w;
        int64_t v = 0;
        if (!Token(w)) return false;
        const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        if (r.ec != std::errc() || r.ptr != w.data() + w.size() || v < min || v > max) return false;
        out = static_cast<T>(v);
        return true;
    }
    // Takes no sign, and a number above 64 bits is an error. For "12x" `out` already holds 12
    // although the result is false, so callers may use it only after true.
    static bool ParseUnsigned(std::string_view w, uint64_t& out) {
        const auto r = std::from_chars(w.data(), w.data() + w.size(), out);
        return r.ec == std::errc() && r.ptr == w.data() + w.size() && !w.empty();
    }
    bool Unsigned(uint64_t& out) {
        std::string_view w;
        return Token(w) && ParseUnsigned(w, out);
    }
    static bool ParseHex(std::string_view w, uint64_t& out) {
        const auto r = std::from_chars(w.data(), w.data() + w.size(), out, 16);
        return r.ec == std::errc() && r.ptr == w.data() + w.size();
    }
    static bool ParseFloat(std::string_view w, float& out) {
        // A leading plus is refused here, as from_chars refuses it for the integers.
        if (w.empty() || w[0] == '+') return false;
        const auto r = engine::FloatFromChars(w.data(), w.data() + w.size(), out);
        return r.ec == std::errc() && r.ptr == w.data() + w.size();
    }
    // Any float the store may hold, infinities and NaNs too.
    bool AnyFloat(float& out) {
        std::string_view w;
        return Token(w) && ParseFloat(w, out);
    }
    // A finite float.
    bool Float(float& out) { return AnyFloat(out) && std::isfinite(out); }
    bool OnOff(bool& out) {
        std::string_view w;
        if (!Token(w) || (w != "on" && w != "off")) return false;
        out = w == "on";
        return true;
    }
    // A quoted text with its escapes; the space after it is taken too.
    bool Text(std::string& out) {
        out.clear();
        if (rest_.empty() || rest_[0] != '"') return false;
        size_t i = 1;
        // Walks to the closing quote, with i on the character being decoded; running out of line
        // before that quote fails.
        for (;; ++i) {
            if (i >= rest_.size()) return false;
            const char c = rest_[i];
            if (c == '"') break;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (++i >= rest_.size()) return false;
            switch (rest_[i]) {
                case '\\':
                    out += '\\';
                    break;
                case '"':
                    out += '"';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'x': {
                    unsigned v = 0;
                    // i stands on the x here, and both digits must still lie within the line.
                    if (i + 2 >= rest_.size()) return false;
                    const auto r =
                        std::from_chars(rest_.data() + i + 1, rest_.data() + i + 3, v, 16);
                    // Requires both characters to be hex digits: \x41 gives 'A', while \x4g stops
                    // after one digit and is refused.
                    if (r.ec != std::errc() || r.ptr != rest_.data() + i + 3) return false;
                    out += static_cast<char>(v);
                    // Moves onto the second digit; the loop's own step then goes past it.
                    i += 2;
                    break;
                }
                default:
                    return false;
            }
        }
        rest_ = rest_.substr(i + 1);
        if (!rest_.empty()) {
            // The quote must end the line or be followed by a space, so "a"b is refused instead of
            // being read as two values.
            if (rest_[0] != ' ') return false;
            rest_ = rest_.substr(1);
        }
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 0;
    int version_ = 0;
    // current_ keeps the whole line for error messages, while rest_ shrinks as words are taken.
    std::string_view current_, rest_;
};

}  // namespace

// Each call gets a fresh Reader, since its position and line count are never rewound.
ReplayReadResult ReadReplay(std::string_view text) {
    return Reader(text).Read();
}

}  // namespace app
