/*
 * Writes one boxed value into a text pattern such as "{0,8:F1}". FormatComposite walks the
 * pattern, copies literal text, turns doubled braces into single ones and splits each item into
 * index, alignment and number format. FormatNumber makes the value's text, with Fixed for rounding
 * and WithThousands for grouping, and padding comes last. Patterns that are refused go through
 * Fail, which throws FormatError quoting the whole pattern.
 */
#include "game/framework/CompositeFormat.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Errors.h"

namespace game {

namespace {

[[noreturn]] void Fail(std::string_view format, const std::string& why) {
    throw engine::FormatError("Text format \"" + std::string(format) + "\": " + why);
}

// Commas go only between the sign and the point: -1234567.89 becomes -1,234,567.89.
std::string WithThousands(const std::string& fixed) {
    size_t start = fixed[0] == '-' ? 1 : 0;
    size_t point = fixed.find('.');
    size_t end = point == std::string::npos ? fixed.size() : point;
    std::string out = fixed.substr(0, start);
    for (size_t i = start; i < end; ++i) {
        out += fixed[i];
        size_t left = end - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out + fixed.substr(end);
}

// Fixed decimals, a midpoint rounded away from zero (1.25 -> "1.3"), as number formats do: the
// exact decimal expansion of the value is rounded by hand.
std::string Fixed(double v, int decimals) {
    char buf[512];
    // 200 decimals hold a float exactly, since its smallest step, 2^-149, ends after 149 of them.
    // The largest float has 39 digits before the point, so the buffer is long enough.
    std::snprintf(buf, sizeof buf, "%.200f", v);
    std::string s = buf;
    size_t point = s.find('.');
    size_t cut = point + 1 + static_cast<size_t>(decimals);
    // The first dropped digit decides alone, as a midpoint goes up: 0.125 at two decimals drops a
    // 5 and gives 0.13.
    bool up = s[cut] >= '5';
    s.resize(decimals == 0 ? point : cut);
    if (up) {
        size_t i = s.size();
        while (i-- > 0) {
            if (s[i] == '.' || s[i] == '-') continue;
            if (s[i] != '9') {
                ++s[i];
                break;
            }
            s[i] = '0';
            // The carry has run out of digits: 9.96 at one decimal is cut to 9.9, becomes 0.0 and
            // gets its leading 1 here, giving 10.0. In a negative number the 1 goes behind the
            // sign.
            if (i == 0 || s[i - 1] == '-') {
                s.insert(i, 1, '1');
                break;
            }
        }
    }
    // A negative value that rounds to zero loses its sign: -0.001 at two decimals gives 0.00.
    bool zero = s.find_first_not_of("-0.") == std::string::npos;
    if (zero && s[0] == '-') s.erase(0, 1);
    return s;
}

std::string FormatNumber(std::string_view whole, std::string_view numberFormat,
                         const BoxedValue& value) {
    const int* i = value.As<int>();
    const float* f = value.As<float>();
    if ((!i && !f) || numberFormat.empty()) return value.ToString();
    char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(numberFormat[0])));
    // -1 means that no digit count was given: D then adds no zeros, and F and N use two decimals.
    int digits = -1;
    if (numberFormat.size() > 1) {
        std::string rest(numberFormat.substr(1));
        // At most two digits pass, so the count stays within 0 to 99 and Fixed never cuts beyond
        // its 200 decimals.
        for (char c : rest)
            if (!std::isdigit(static_cast<unsigned char>(c)) || rest.size() > 2)
                Fail(whole, "unsupported number format '" + std::string(numberFormat) + "'");
        digits = std::atoi(rest.c_str());
    }
    double v = i ? static_cast<double>(*i) : static_cast<double>(*f);
    switch (kind) {
        case 'G':
            return value.ToString();
        case 'D': {
            if (!i) Fail(whole, "the format D takes an integer");
            // Widened before the negation because the lowest int has no positive int counterpart.
            // The zeros go in before the sign, so D5 turns -42 into -00042.
            long long n = *i;
            std::string text = std::to_string(n < 0 ? -n : n);
            if (static_cast<int>(text.size()) < digits)
                text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
            return n < 0 ? "-" + text : text;
        }
        case 'F':
        case 'N': {
            if (i || std::isfinite(v)) {
                std::string fixed = Fixed(v, digits < 0 ? 2 : digits);
                return kind == 'N' ? WithThousands(fixed) : fixed;
            }
            return value.ToString();
        }
        default:
            Fail(whole, "unsupported number format '" + std::string(numberFormat) + "'");
    }
}

}  // namespace

std::string FormatComposite(std::string_view format, const BoxedValue& value) {
    std::string out;
    out.reserve(format.size() + 8);
    FormatComposite(out, format, value);
    return out;
}

void FormatComposite(std::string& out, std::string_view format, const BoxedValue& value) {
    // Cleared before the pattern is read, so format must not be a view into out.
    out.clear();
    for (size_t pos = 0; pos < format.size(); ++pos) {
        char c = format[pos];
        if (c == '}') {
            if (pos + 1 < format.size() && format[pos + 1] == '}') {
                out += '}';
                ++pos;
                continue;
            }
            Fail(format, "a '}' without its '{' (write \"}}\" for a brace)");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (pos + 1 < format.size() && format[pos + 1] == '{') {
            out += '{';
            ++pos;
            continue;
        }
        size_t close = format.find('}', pos);
        if (close == std::string_view::npos) Fail(format, "a '{' without its '}'");
        std::string_view item = format.substr(pos + 1, close - pos - 1);
        // The colon is looked for first, so a comma after it belongs to the number format. In
        // "0,8:F1" the number format is F1, the index 0 and the alignment 8.
        size_t colon = item.find(':');
        std::string_view numberFormat =
            colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
        std::string_view head = item.substr(0, colon);
        size_t comma = head.find(',');
        std::string_view index = head.substr(0, comma);
        while (!index.empty() && index.back() == ' ') index.remove_suffix(1);
        if (index != "0")
            Fail(format, "only {0} (the value) can be used, not {" + std::string(index) + "}");
        int width = 0;
        if (comma != std::string_view::npos) {
            std::string align(head.substr(comma + 1));
            char* end = nullptr;
            long w = std::strtol(align.c_str(), &end, 10);
            if (align.empty() || *end != '\0' || std::labs(w) > 1000)
                Fail(format, "bad alignment '" + align + "'");
            width = static_cast<int>(w);
        }
        std::string text = FormatNumber(format, numberFormat, value);
        size_t pad = static_cast<size_t>(std::abs(width));
        if (text.size() < pad) {
            std::string fill(pad - text.size(), ' ');
            // A positive width aligns right and a negative one left: 2.5 with width 5 gets two
            // spaces in front, with -5 two behind. Longer text is not cut.
            text = width > 0 ? fill + text : text + fill;
        }
        out += text;
        // The loop's own step then moves past the closing brace.
        pos = close;
    }
}

}  // namespace game
