/*
 * Parses JSON text into compact values held in the document's own blocks, finds members and lines
 * in them, and writes them back as text. Parse creates the document and runs a JsonDocumentBuilder
 * over it: Value picks a reader by the first character, and Container calls back into Value for
 * its elements. A reader that succeeds leaves the cursor just past what it read; one that fails
 * records the error through Fail and returns false up the whole chain, after which Parse empties
 * the document. Container writes a sorted index behind the members of a large object and find
 * searches it, so the two must agree on its place and its ordering.
 */
#include "engine/content/JsonDocument.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "engine/core/NumberChars.h"

namespace engine {

namespace {
// Returned by reference when a member is missing, so it needs static lifetime. Its line is 0, as
// it is in no document.
const Json kNull{};
}  // namespace

// Reads the text in one pass. A container's elements gather on a scratch stack while it is
// read (its nested containers' on top of them, taken off when those end), then move together
// into the document's blocks.
class JsonDocumentBuilder {
public:
    // Keeps a reference to the document and pointers into the text, so both must outlive the
    // builder. A text of 80,000 bytes gives blocks of 10,000 bytes; the clamp holds them between 4
    // KB and 1 MB.
    JsonDocumentBuilder(JsonDocument& doc, std::string_view text)
        : doc_(doc),
          at_(text.data()),
          end_(text.data() + text.size()),
          // Values take about twice the text: some sixteen blocks, the last one part used.
          blockSize_(std::clamp<size_t>(text.size() / 8, 4096, size_t{1} << 20)) {}

    void Run() {
        SkipSpace();
        // The reader that failed has already recorded why, so there is nothing to add here.
        if (!Value(doc_.root_, 0)) return;
        SkipSpace();
        // Catches a second value, as in "{} {}", and letters stuck to a word, as in "nullx", where
        // Word has taken only the first four.
        if (at_ != end_) Fail("unexpected text after the document's value");
    }

private:
    void Fail(std::string message) {
        // The first error wins. A non-empty error_ is also what makes ok() false, so a message
        // must never be empty.
        if (!doc_.error_.empty()) return;
        doc_.error_ = std::move(message);
        doc_.errorLine_ = line_;
    }
    // A readable rendering of the character at the cursor, for messages.
    std::string Here() const {
        if (at_ == end_) return "the end of the text";
        // Plain char may be signed; without the cast a byte from 0x80 up could print as a negative
        // number widened to eight hex digits.
        unsigned char c = static_cast<unsigned char>(*at_);
        if (c < 0x20 || c >= 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "0x%02X", c);
            return std::string("byte ") + buffer;
        }
        return std::string("'") + static_cast<char>(c) + "'";
    }

    // The one place that advances line_. That is enough because a raw newline can stand only
    // between tokens: Text refuses one inside quotes.
    void SkipSpace() {
        while (at_ != end_) {
            char c = *at_;
            if (c == '\n')
                ++line_;
            else if (c != ' ' && c != '\t' && c != '\r')
                return;
            ++at_;
        }
    }

    // Hands out room for values from the current block, moving free_ forward and left_ down.
    // Pieces are never given back one by one; they go when the document drops its blocks.
    char* Allocate(size_t bytes) {
        // Rounds up to a multiple of 8, so the next piece stays aligned for the 8-byte payload of
        // a Json: 13 becomes 20 & ~7 = 16.
        bytes = (bytes + 7) & ~size_t{7};
        if (bytes > left_) {
            // A large piece (a long list, a long text) gets a block of its own, and the rest of
            // the current block stays in use.
            if (bytes > blockSize_ / 4) {
                doc_.blocks_.push_back(std::unique_ptr<char[]>(new char[bytes]));
                return doc_.blocks_.back().get();
            }
            // The tail of the old block is given up. It is smaller than a quarter of a block,
            // since the piece that did not fit is at most that large.
            doc_.blocks_.push_back(std::unique_ptr<char[]>(new char[blockSize_]));
            free_ = doc_.blocks_.back().get();
            left_ = blockSize_;
        }
        char* out = free_;
        free_ += bytes;
        left_ -= bytes;
        return out;
    }

    // Reads one value at the cursor into `out`. The caller must have skipped the space before it,
    // and `depth` is the number of containers already open around it.
    bool Value(Json& out, int depth) {
        if (at_ == end_) {
            Fail("unexpected end of the text: expected a value");
            return false;
        }
        // Taken before reading, because line_ moves on while a container is read and the value
        // must carry the line it starts on.
        const int line = line_;
        switch (*at_) {
            case '{':
            case '[':
                return Container(out, depth + 1);
            case '"': {
                std::string_view s;
                if (!Text(s)) return false;
                out.Set(Json::Kind::String, line);
                out.text_ = s.data();
                // Fits in 32 bits because Parse refuses texts of 2^28 bytes or more, and
                // unescaping never makes a text longer.
                out.count_ = static_cast<uint32_t>(s.size());
                return true;
            }
            case 't':
                return Word("true", out, line, Json::Kind::Bool, true);
            case 'f':
                return Word("false", out, line, Json::Kind::Bool, false);
            case 'n':
                return Word("null", out, line, Json::Kind::Null, false);
            default:
                if (*at_ == '-' || (*at_ >= '0' && *at_ <= '9')) return Number(out, line);
                Fail("expected a value, got " + Here());
                return false;
        }
    }

    bool Word(std::string_view word, Json& out, int line, Json::Kind kind, bool value) {
        // The length is checked first, so a text ending in "tru" is refused without reading past
        // its end.
        if (static_cast<size_t>(end_ - at_) < word.size() ||
            std::string_view(at_, word.size()) != word) {
            Fail("expected a value, got " + Here());
            return false;
        }
        at_ += word.size();
        out.Set(kind, line);
        // For null this just stores false in the payload, which nothing reads for that kind.
        out.bool_ = value;
        return true;
    }

    // Checks the JSON grammar by hand with `p` first, since from_chars and strtod accept other
    // forms, then converts by size: long long, then unsigned long long, then double. So
    // 9223372036854775807 is Integer, 9223372036854775808 is Unsigned, and 18446744073709551616 or
    // -9223372036854775809 becomes Float and may lose digits.
    bool Number(Json& out, int line) {
        const char* start = at_;
        const char* p = at_;
        auto digits = [&] {
            const char* from = p;
            while (p != end_ && *p >= '0' && *p <= '9') ++p;
            return p - from;
        };
        if (*p == '-') ++p;
        const char* intStart = p;
        // digits() must run first, as it moves `p` past the digits the second test counts. "-"
        // fails with no digits and "01" with two digits after a leading 0, while "0" and "-0"
        // pass.
        if (digits() == 0 || (*intStart == '0' && p - intStart > 1)) {
            at_ = p;
            Fail("invalid number " + std::string(start, p) +
                 " (digits without leading zeros expected)");
            return false;
        }
        bool integer = true;
        if (p != end_ && *p == '.') {
            ++p;
            // A fraction or exponent makes the value a Float even when it is whole, so 1.0 and 1e2
            // are not integers.
            integer = false;
            if (digits() == 0) {
                Fail("invalid number " + std::string(start, p) + ": digits expected after '.'");
                return false;
            }
        }
        if (p != end_ && (*p == 'e' || *p == 'E')) {
            ++p;
            integer = false;
            if (p != end_ && (*p == '+' || *p == '-')) ++p;
            if (digits() == 0) {
                Fail("invalid number " + std::string(start, p) +
                     ": digits expected in the exponent");
                return false;
            }
        }
        at_ = p;
        if (integer) {
            long long i = 0;
            if (std::from_chars(start, p, i).ec == std::errc{}) {
                out.Set(Json::Kind::Integer, line);
                out.int_ = i;
                return true;
            }
            unsigned long long u = 0;
            // Reached only when long long was too small. The sign test sends large negative
            // numbers on to the double.
            if (*start != '-' && std::from_chars(start, p, u).ec == std::errc{}) {
                out.Set(Json::Kind::Unsigned, line);
                out.unsigned_ = u;
                return true;
            }
        }
        // strtod reads the C locale's decimal point; JSON numbers have no other, and a number is
        // short, so it is copied out to end it.
        std::string copy(start, p);
        errno = 0;
        double d = std::strtod(copy.c_str(), nullptr);
        // strtod gives infinity on overflow, as for 1e400, and JSON has no way to write that.
        if (!std::isfinite(d)) {
            Fail("the number " + copy + " is too large");
            return false;
        }
        // A number too small for a double reads as 0 or a subnormal; fields refuse those.
        out.Set(Json::Kind::Float, line);
        out.float_ = d;
        return true;
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // Reads four hex digits and moves the cursor only when all four are good. "00e9" builds up 0,
    // 0, 14, then 14 * 16 + 9 = 233.
    bool Hex4(unsigned& out) {
        if (end_ - at_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            int h = Hex(at_[i]);
            if (h < 0) return false;
            out = out * 16 + static_cast<unsigned>(h);
        }
        at_ += 4;
        return true;
    }
    // Appends a code point as one to four bytes, the lead byte telling how many and each later
    // byte carrying six bits. U+20AC takes the third branch: 0xE0 | 2, 0x80 | 0x02, 0x80 | 0x2C,
    // which is E2 82 AC. Surrogates must be joined or refused before this.
    static void Utf8(unsigned cp, std::string& out) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // A text at the cursor (on its '"'), unescaped into the document's blocks.
    bool Text(std::string_view& out) {
        ++at_;
        const char* start = at_;
        // The fast path: a text without escapes is found in one scan and stored straight from the
        // source. The cast keeps bytes from 0x80 up, the parts of UTF-8 characters, from looking
        // like control characters where char is signed.
        while (at_ != end_ && *at_ != '"' && *at_ != '\\' &&
               static_cast<unsigned char>(*at_) >= 0x20)
            ++at_;
        if (at_ != end_ && *at_ == '"') {
            out = Store(std::string_view(start, static_cast<size_t>(at_ - start)));
            ++at_;
            return true;
        }
        std::string& s = unescaped_;
        // Something other than the closing quote stopped the scan. What was read so far is kept,
        // and the loop goes on from the same character, be it an escape, a control character or
        // the end.
        s.assign(start, at_);
        while (true) {
            if (at_ == end_) {
                Fail("a text is not closed (no '\"' before the end of the text)");
                return false;
            }
            char c = *at_;
            if (c == '"') break;
            if (static_cast<unsigned char>(c) < 0x20) {
                Fail(c == '\n' ? "a text is not closed before the end of its line"
                               : "a control character (" + Here() + ") in a text must be escaped");
                return false;
            }
            if (c != '\\') {
                s += c;
                ++at_;
                continue;
            }
            ++at_;
            // A backslash was the last character; the top of the loop reports the text as not
            // closed.
            if (at_ == end_) continue;
            char e = *at_++;
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    s += e;
                    break;
                case 'b':
                    s += '\b';
                    break;
                case 'f':
                    s += '\f';
                    break;
                case 'n':
                    s += '\n';
                    break;
                case 'r':
                    s += '\r';
                    break;
                case 't':
                    s += '\t';
                    break;
                case 'u': {
                    unsigned cp = 0;
                    if (!Hex4(cp)) {
                        Fail("\\u must be followed by four hexadecimal digits");
                        return false;
                    }
                    if (cp >= 0xD800 && cp < 0xDC00) {
                        unsigned low = 0;
                        if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u' ||
                            (at_ += 2, !Hex4(low)) || low < 0xDC00 || low >= 0xE000) {
                            Fail(
                                "a \\u escape of a high surrogate needs its low surrogate after "
                                "it");
                            return false;
                        }
                        // Each surrogate carries ten bits, the high one's on top. D83D DE00 gives
                        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp < 0xE000) {
                        Fail("a \\u escape of a low surrogate without its high surrogate");
                        return false;
                    }
                    Utf8(cp, s);
                    break;
                }
                default:
                    // The cursor is already past the escape's letter; stepping back lets Here()
                    // name that letter and not the one after it.
                    --at_;
                    Fail("unknown escape \\" + Here() + " in a text");
                    return false;
            }
        }
        ++at_;
        // Store copies the characters, which it must, since unescaped_ is overwritten by the next
        // text that has an escape.
        out = Store(s);
        return true;
    }

    // Texts are kept once each when short (keys and names repeat all through content), packed
    // end to end in blocks of their own.
    std::string_view Store(std::string_view s) {
        // An empty text points at a literal, so it takes no room in the blocks.
        if (s.empty()) return std::string_view("", 0);
        const bool shared = s.size() <= kSharedText;
        if (shared)
            if (auto it = texts_.find(s); it != texts_.end()) return *it;
        char* p = nullptr;
        if (s.size() > textLeft_) {
            // A text over a quarter of a block gets a block of exactly its size, and the current
            // text block stays in use for later short ones.
            if (s.size() > blockSize_ / 4) {
                doc_.blocks_.push_back(std::unique_ptr<char[]>(new char[s.size()]));
                p = doc_.blocks_.back().get();
            } else {
                // Text blocks are apart from those of Allocate because characters need no
                // alignment and can be packed without rounding.
                doc_.blocks_.push_back(std::unique_ptr<char[]>(new char[blockSize_ / 4]));
                textFree_ = doc_.blocks_.back().get();
                textLeft_ = blockSize_ / 4;
            }
        }
        if (!p) {
            p = textFree_;
            textFree_ += s.size();
            textLeft_ -= s.size();
        }
        std::memcpy(p, s.data(), s.size());
        std::string_view stored(p, s.size());
        // The stored copy goes into the set, not `s`, whose characters may change or go away.
        // Blocks never move once made, so the views in the set stay good.
        if (shared) texts_.insert(stored);
        return stored;
    }

    // Reads a list or object whose opening bracket is at the cursor. Elements pile up on scratch_
    // from `base` on, nested containers pile theirs above and remove them again, and at the end
    // the finished run is copied into one piece of the document.
    bool Container(Json& out, int depth) {
        const bool object = *at_ == '{';
        const char close = object ? '}' : ']';
        // The outermost container has depth 1, so 256 levels pass and the 257th is refused before
        // any further recursion.
        if (depth > JsonDocument::kMaxNesting) {
            Fail("nesting deeper than " + std::to_string(JsonDocument::kMaxNesting) +
                 " lists and objects");
            return false;
        }
        const int line = line_;
        ++at_;
        const size_t base = scratch_.size();
        SkipSpace();
        if (at_ != end_ && *at_ == close) {
            ++at_;
        } else {
            while (true) {
                if (object) {
                    if (at_ == end_ || *at_ != '"') {
                        Fail("expected a key (a text in quotes), got " + Here());
                        return false;
                    }
                    // A key is stored as a String value of its own with its own line, which
                    // duplicate reports use.
                    Json key;
                    key.Set(Json::Kind::String, line_);
                    std::string_view k;
                    if (!Text(k)) return false;
                    key.text_ = k.data();
                    key.count_ = static_cast<uint32_t>(k.size());
                    scratch_.push_back(key);
                    SkipSpace();
                    if (at_ == end_ || *at_ != ':') {
                        Fail("expected ':' after a key, got " + Here());
                        return false;
                    }
                    ++at_;
                    SkipSpace();
                }
                // The element is read into a local: reading it may grow the scratch stack.
                Json element;
                if (!Value(element, depth)) return false;
                scratch_.push_back(element);
                SkipSpace();
                if (at_ != end_ && *at_ == ',') {
                    ++at_;
                    // Going round again demands another element, so a comma before the closing
                    // bracket is an error in both lists and objects.
                    SkipSpace();
                    continue;
                }
                if (at_ != end_ && *at_ == close) {
                    ++at_;
                    break;
                }
                Fail(std::string("expected ',' or '") + close + "', got " + Here());
                return false;
            }
        }
        size_t n = scratch_.size() - base;
        // `n` counts values, two for each member of an object. Duplicates must go before the sizes
        // below are worked out, and before the index is sorted, since find expects each key once.
        if (object) n = Deduplicate(base, n / 2) * 2;
        if (n > std::numeric_limits<uint32_t>::max()) {
            Fail("a list or object has too many elements");
            return false;
        }
        Json* items = nullptr;
        if (n) {
            // A large object is followed by its members' order by key, so looking a key up
            // (as every problem's line does) stays quick however many members it has.
            const size_t members = object ? n / 2 : 0;
            const bool indexed = members > Json::kLinearMembers;
            // One piece holds the values and then the index: 20 members take 40 * 16 + 20 * 4 =
            // 720 bytes. Plain copying into raw bytes works because Json is trivially copyable and
            // needs no destructor.
            items = reinterpret_cast<Json*>(
                Allocate(n * sizeof(Json) + (indexed ? members * sizeof(uint32_t) : 0)));
            std::copy_n(scratch_.begin() + static_cast<std::ptrdiff_t>(base), n, items);
            if (indexed) {
                // Sits directly behind the last value, where find looks for it. Entries are member
                // numbers, not value numbers, hence the 2 * a below.
                auto* order = reinterpret_cast<uint32_t*>(items + n);
                for (uint32_t i = 0; i < members; ++i) order[i] = i;
                std::sort(order, order + members, [items](uint32_t a, uint32_t b) {
                    return items[2 * a].str() < items[2 * b].str();
                });
            }
        }
        // Gives the stack back to the enclosing container exactly as it was, which its own `base`
        // relies on.
        scratch_.resize(base);
        out.Set(object ? Json::Kind::Object : Json::Kind::Array, line);
        out.items_ = items;
        out.count_ = static_cast<uint32_t>(object ? n / 2 : n);
        return true;
    }

    // Keeps the last of members with the same key (in the place of the first) and records the
    // later ones as duplicates; returns the number of members left.
    size_t Deduplicate(size_t base, size_t members) {
        Json* m = scratch_.data() + base;
        auto key = [m](size_t i) { return m[2 * i].str(); };
        // Small objects are compared pair by pair, at most 120 comparisons, which spares the usual
        // object without duplicates the sort and its allocations.
        if (members <= 16) {
            bool any = false;
            for (size_t i = 1; i < members && !any; ++i)
                for (size_t j = 0; j < i && !any; ++j) any = key(i) == key(j);
            if (!any) return members;
        }
        // Members in key order, equal keys in the order written.
        std::vector<uint32_t> order(members);
        for (uint32_t i = 0; i < members; ++i) order[i] = i;
        // The sort must be stable: within a group of equal keys the first entry is then the place
        // to keep and the last one the value to keep.
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
        std::vector<bool> dropped(members, false);
        bool any = false;
        for (size_t g = 0; g < members;) {
            size_t last = g;
            while (last + 1 < members && key(order[last + 1]) == key(order[g])) ++last;
            for (size_t i = g + 1; i <= last; ++i) {
                dropped[order[i]] = true;
                // The key is copied, so the record does not lean on the blocks. Reports come out
                // in key order, and a key written three times gives two of them.
                doc_.duplicates_.push_back({std::string(key(order[i])), m[2 * order[i]].line()});
                any = true;
            }
            // Has to happen before the compaction below, which may overwrite the last value's
            // slot. For a key without duplicates this copies a value onto itself.
            m[2 * order[g] + 1] = m[2 * order[last] + 1];
            g = last + 1;
        }
        if (!any) return members;
        size_t kept = 0;
        for (size_t i = 0; i < members; ++i) {
            if (dropped[i]) continue;
            // `kept` never runs ahead of `i`, so no member is overwritten before it has been
            // moved.
            m[2 * kept] = m[2 * i];
            m[2 * kept + 1] = m[2 * i + 1];
            ++kept;
        }
        return kept;
    }

    JsonDocument& doc_;
    const char* at_;
    const char* end_;
    int line_ = 1;
    // Holds the elements of all containers still open, innermost on top. It may reallocate on any
    // push, so pointers into it must not be held across a call to Value.
    std::vector<Json> scratch_;
    std::string unescaped_;
    size_t blockSize_;
    // Next unused byte of the current value block, with left_ bytes behind it; textFree_ and
    // textLeft_ do the same for texts.
    char* free_ = nullptr;
    size_t left_ = 0;
    static constexpr size_t kSharedText = 48;
    // Views into the document's blocks, so the set must not outlive them; it goes with the builder
    // when Run is done.
    std::unordered_set<std::string_view> texts_;
    char* textFree_ = nullptr;
    size_t textLeft_ = 0;
};

JsonDocument::JsonDocument() = default;
JsonDocument::~JsonDocument() = default;

// Always returns a document, never null; callers have to check ok().
std::shared_ptr<JsonDocument> JsonDocument::Parse(std::string_view text) {
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<JsonDocument> doc(new JsonDocument());
    // Lines are counted in the 28 bits a value has for them.
    if (text.size() >= (size_t{1} << 28)) {
        doc->error_ =
            "the text is too large (" + std::to_string(text.size()) + " bytes; at most 256 MB)";
        return doc;
    }
    JsonDocumentBuilder(*doc, text).Run();
    if (!doc->ok()) {
        // A failed document offers a null root, not half a tree. Clearing the blocks frees
        // everything values point into, so the root must not keep its old payload.
        doc->root_ = Json();
        doc->duplicates_.clear();
        doc->blocks_.clear();
    }
    return doc;
}

int JsonDocument::LineBelow(const Json& base, std::string_view pointer) {
    const Json* at = &base;
    int line = at->line();
    // Goes one token down each round. "/objects/0/name" yields "objects", "0" and "name"; an empty
    // pointer, or one without a leading '/', gives the line of `base` itself.
    while (!pointer.empty() && pointer[0] == '/') {
        pointer.remove_prefix(1);
        size_t slash = pointer.find('/');
        std::string_view token = pointer.substr(0, slash);
        pointer = slash == std::string_view::npos ? std::string_view() : pointer.substr(slash);
        const Json* next = nullptr;
        if (at->is_object()) {
            std::string key;
            // Undoes EscapeToken in a single pass, so "~01" comes out as "~1" and is not decoded a
            // second time into '/'.
            for (size_t i = 0; i < token.size(); ++i) {
                if (token[i] == '~' && i + 1 < token.size()) {
                    key += token[i + 1] == '1' ? '/' : '~';
                    ++i;
                } else {
                    key += token[i];
                }
            }
            next = at->find(key);
        } else if (at->is_array()) {
            size_t index = 0;
            auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), index);
            // The whole token must be a number within the list: "", "1x" and an index equal to the
            // size all end the walk.
            if (ec == std::errc{} && end == token.data() + token.size() && index < at->size())
                next = &(*at)[index];
        }
        // `line` still belongs to the deepest value reached, which is the nearest ancestor that
        // exists.
        if (!next) break;
        at = next;
        line = at->line();
    }
    return line;
}

std::string JsonDocument::EscapeToken(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    // One pass, so the '~' of an escape just written is not escaped again: "a/b~c" becomes
    // "a~1b~0c".
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// --- Json ---------------------------------------------------------------------------------

const Json* Json::find(std::string_view key) const {
    if (!is_object()) return nullptr;
    if (count_ <= kLinearMembers) {
        for (uint32_t i = 0; i < count_; ++i)
            if (items_[2 * i].str() == key) return &items_[2 * i + 1];
        return nullptr;
    }
    // Must match the layout and the threshold in Container: an object of up to kLinearMembers
    // members has no index behind it, and reading one would run past its piece.
    const auto* order = reinterpret_cast<const uint32_t*>(items_ + 2 * static_cast<size_t>(count_));
    const uint32_t* at = std::lower_bound(
        order, order + count_, key,
        [this](uint32_t i, std::string_view k) { return items_[2 * i].str() < k; });
    // lower_bound gives the first key not below the one sought, which may be a different key or
    // the end, so both are checked.
    if (at != order + count_ && items_[2 * *at].str() == key) return &items_[2 * *at + 1];
    return nullptr;
}

// As a missing member gives a null value and looking into a null value gives null again,
// doc["a"]["b"] works without checks in between.
const Json& Json::operator[](std::string_view key) const {
    const Json* found = find(key);
    return found ? *found : kNull;
}

Json::Members Json::items() const {
    if (!is_object() || count_ == 0) return {nullptr, nullptr};
    // `last` is two values per member past the start, in step with the iterator, which moves by
    // two.
    return {items_, items_ + 2 * static_cast<size_t>(count_)};
}

std::string Json::dump() const {
    std::string out;
    Dump(out);
    return out;
}

// Appends to one shared string through the recursion, so nested values make no strings of their
// own to join. The depth is bounded by kMaxNesting, which Container enforces.
void Json::Dump(std::string& out) const {
    switch (kind()) {
        case Kind::Null:
            out += "null";
            return;
        case Kind::Bool:
            out += bool_ ? "true" : "false";
            return;
        case Kind::Integer:
            out += std::to_string(int_);
            return;
        case Kind::Unsigned:
            out += std::to_string(unsigned_);
            return;
        case Kind::Float: {
            char buffer[32];
            auto [end, ec] = FloatToChars(buffer, buffer + sizeof buffer, float_);
            std::string_view s(buffer, ec == std::errc{} ? static_cast<size_t>(end - buffer) : 0);
            out += s;
            // Written as a number with a fraction, so it reads back as one.
            if (s.find_first_of(".e") == std::string_view::npos) out += ".0";
            return;
        }
        case Kind::String:
            AppendJsonString(out, str());
            return;
        case Kind::Array:
            out += '[';
            for (uint32_t i = 0; i < count_; ++i) {
                if (i) out += ',';
                items_[i].Dump(out);
            }
            out += ']';
            return;
        case Kind::Object:
            out += '{';
            for (uint32_t i = 0; i < count_; ++i) {
                if (i) out += ',';
                // The key is a String value, so it passes through the same quoting and escaping as
                // any text.
                items_[2 * i].Dump(out);
                out += ':';
                items_[2 * i + 1].Dump(out);
            }
            out += '}';
            return;
    }
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x",
                                  static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace engine
