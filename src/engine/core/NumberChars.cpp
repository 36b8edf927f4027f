#include "engine/core/NumberChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

namespace {

// `text`, `n` chars long (snprintf's count: negative for a failure), copied into [first, last) as
// to_chars reports it.
std::to_chars_result Put(char* first, char* last, const char* text, int n) {
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(n));
    return {first + n, std::errc()};
}

std::to_chars_result Put(char* first, char* last, const char* text) {
    return Put(first, last, text, static_cast<int>(std::strlen(text)));
}

// The longest fixed double: DBL_MAX has 309 digits.
constexpr size_t kLongest = 400;

template <class T>
T Read(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <class T>
bool Same(T a, T b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

template <class T>
std::to_chars_result Shortest(char* first, char* last, T value, bool scientific, bool fixed) {
    if (std::isnan(value)) return Put(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return Put(first, last, value < 0 ? "-inf" : "inf");
    // The fewest significant digits that read back as the value.
    char sci[64];
    int digits = 1;
    for (; digits < std::numeric_limits<T>::max_digits10; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        if (Same(Read<T>(sci), value)) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    const int exponent = std::atoi(std::strchr(sci, 'e') + 1);
    // Fixed shows the same digits: those past the point that the exponent leaves.
    const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
    char fix[kLongest];
    const int fixedLength =
        fixed ? std::snprintf(fix, sizeof fix, "%.*f", decimals, static_cast<double>(value)) : 0;
    const bool useFixed =
        fixed && (!scientific || fixedLength <= static_cast<int>(std::strlen(sci)));
    return useFixed ? Put(first, last, fix, fixedLength) : Put(first, last, sci);
}

template <class T>
std::from_chars_result ReadNumber(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // The general format only: strtod's hexadecimal floats and leading signs or spaces are not.
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (p == last ||
        !(isDigit(*p) || *p == '.' || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N'))
        return {first, std::errc::invalid_argument};
    size_t length = static_cast<size_t>(last - first);
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        length = static_cast<size_t>(p + 1 - first);  // "0x..." reads as the 0
    // strtod needs the text ended by a null. A number longer than the buffer (every digit of it
    // counts, however many) is copied whole, not cut short.
    char small[128];
    std::string large;
    char* buffer = small;
    if (length >= sizeof small) {
        large.assign(first, length);
        buffer = large.data();
    } else {
        std::memcpy(small, first, length);
        small[length] = '\0';
    }
    char* end = nullptr;
    errno = 0;
    T v{};
    if constexpr (std::is_same_v<T, float>)
        v = std::strtof(buffer, &end);
    else
        v = std::strtod(buffer, &end);
    if (end == buffer) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - buffer);
    // strtod flags a subnormal result too, which from_chars takes; only overflow and underflow
    // to zero are out of range.
    if (errno == ERANGE && (v == 0 || std::isinf(v))) return {stop, std::errc::result_out_of_range};
    value = v;
    return {stop, std::errc()};
}

}  // namespace

namespace printf_chars {

std::to_chars_result to_chars(char* first, char* last, float value) {
    return Shortest(first, last, value, true, true);
}
std::to_chars_result to_chars(char* first, char* last, double value) {
    return Shortest(first, last, value, true, true);
}
std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format format) {
    return Shortest(first, last, value, format != std::chars_format::fixed,
                    format != std::chars_format::scientific);
}
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format) {
    return Shortest(first, last, value, format != std::chars_format::fixed,
                    format != std::chars_format::scientific);
}
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format,
                              int precision) {
    if (std::isnan(value)) return Put(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return Put(first, last, value < 0 ? "-inf" : "inf");
    char text[kLongest];
    const int n = format == std::chars_format::scientific
                      ? std::snprintf(text, sizeof text, "%.*e", precision, value)
                      : std::snprintf(text, sizeof text, "%.*f", precision, value);
    return Put(first, last, text, n < static_cast<int>(sizeof text) ? n : -1);
}
std::from_chars_result from_chars(const char* first, const char* last, float& value) {
    return ReadNumber(first, last, value);
}
std::from_chars_result from_chars(const char* first, const char* last, double& value) {
    return ReadNumber(first, last, value);
}

}  // namespace printf_chars

// Where the library converts floating-point numbers itself, its conversions are used.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
namespace chars = std;
#else
namespace chars = printf_chars;
#endif

std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return chars::to_chars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, double value) {
    return chars::to_chars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format) {
    return chars::to_chars(first, last, value, format);
}
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format) {
    return chars::to_chars(first, last, value, format);
}
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format,
                                  int precision) {
    return chars::to_chars(first, last, value, format, precision);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return chars::from_chars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return chars::from_chars(first, last, value);
}

}  // namespace engine
