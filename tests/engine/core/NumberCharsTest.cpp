// The C library's route for floating-point text (the browser build's) held to the C++ library's
// own conversions, which it must match character for character: replays and saves written on one
// build are read on the other.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/NumberChars.h"

namespace engine {
namespace {

// Unsigned integer as wide as T, because std::bit_cast accepts only types of equal size. Anything
// that is not 4 bytes gets 64 bits, so T has to be float or double here.
template <class T>
using BitsOf = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;

// The pack carries nothing, a format, or a format and a precision, and so picks the matching
// overload on both sides. The ASSERT leaves just this helper; the caller's loop goes on to the
// next value.
template <class T, class... Format>
void ExpectSameText(T value, Format... format) {
    char ours[512], theirs[512];
    const auto a = printf_chars::to_chars(ours, ours + sizeof ours, value, format...);
    const auto b = std::to_chars(theirs, theirs + sizeof theirs, value, format...);
    ASSERT_EQ(a.ec, b.ec);
    // to_chars writes no terminating zero, so the text ends at the returned ptr and the rest of
    // the buffer is uninitialised.
    EXPECT_EQ(std::string_view(ours, static_cast<size_t>(a.ptr - ours)),
              std::string_view(theirs, static_cast<size_t>(b.ptr - theirs)))
        << "bits " << std::hex << std::bit_cast<BitsOf<T>>(value);
}

template <class T>
void ExpectSameRead(std::string_view text) {
    // Both start from the same value, and the results are compared only after a successful read.
    T ours = 7, theirs = 7;
    const auto a = printf_chars::from_chars(text.data(), text.data() + text.size(), ours);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    EXPECT_EQ(a.ec, b.ec) << text;
    // Compares how much was consumed: "12abc" is read as 12 and must stop after 2 characters in
    // both.
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << text;
    if (a.ec == std::errc()) {
        // Bits rather than ==, since == takes -0 and 0 for equal and finds nan unequal to itself.
        EXPECT_EQ(std::bit_cast<BitsOf<T>>(ours), std::bit_cast<BitsOf<T>>(theirs)) << text;
    }
}

template <class T>
std::vector<T> Samples() {
    using L = std::numeric_limits<T>;
    std::vector<T> v = {0,
                        -T(0),
                        1,
                        -1,
                        T(0.1),
                        T(100),
                        T(1e6),
                        T(1e7),
                        T(123456),
                        T(1.5e15),
                        T(1e-5),
                        T(0.0001),
                        T(1) / 3,
                        T(2) / 3,
                        L::max(),
                        L::min(),
                        L::lowest(),
                        L::denorm_min(),
                        L::epsilon(),
                        T(16777216),
                        T(0.016666668),
                        L::infinity(),
                        -L::infinity()};
    // A fixed seed gives the same samples on every run, so a failure can be repeated.
    std::mt19937_64 random(42);
    while (v.size() < 4000) {
        // Random bits, not random values, reach tiny and huge exponents alike. For float the cast
        // keeps the low 32 bits of the 64 drawn.
        const T x = std::bit_cast<T>(static_cast<BitsOf<T>>(random()));
        if (!std::isnan(x)) v.push_back(x);
    }
    return v;
}

TEST(NumberChars, ShortestTextIsTheLibrarysForFloatsAndDoubles) {
    for (float x : Samples<float>()) {
        ExpectSameText(x);
        ExpectSameText(x, std::chars_format::scientific);
        ExpectSameText(x, std::chars_format::fixed);
    }
    for (double x : Samples<double>()) {
        ExpectSameText(x);
        ExpectSameText(x, std::chars_format::scientific);
    }
}

TEST(NumberChars, FixedPrecisionIsTheLibrarys) {
    // 0.5, 1.5 and 2.5 lie exactly halfway at precision 0 and go to the even neighbour: 0, 2 and
    // 2. Rounding halves up would give 1, 2 and 3.
    for (double x : {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 123.456, 1e20, -7.25e-3, 9.999999e9})
        for (int precision : {0, 1, 3, 9}) {
            ExpectSameText(x, std::chars_format::fixed, precision);
            ExpectSameText(x, std::chars_format::scientific, precision);
        }
}

TEST(NumberChars, ReadsWhatTheLibraryReadsAndRefusesTheSame) {
    // Several texts differ by type or stop early: 1e39 overflows float but fits double, "1e"
    // yields 1 and leaves the "e", "0x10" yields 0 and leaves the "x", and "+1" and " 1" are
    // refused.
    for (std::string_view text : {"0",
                                  "-0",
                                  "1.5",
                                  "0.016666668",
                                  "1e-45",
                                  "3.4028235e38",
                                  "1e39",
                                  "-1e-50",
                                  "inf",
                                  "-inf",
                                  "nan",
                                  ".5",
                                  "5.",
                                  "1e",
                                  "1e+",
                                  "12abc",
                                  "",
                                  "-",
                                  "+1",
                                  " 1",
                                  "0x10",
                                  "1E5",
                                  "123456789012345678901234567890",
                                  "4.9406564584124654e-324"}) {
        ExpectSameRead<float>(text);
        ExpectSameRead<double>(text);
    }
    // Longer than any number needs, yet every digit counts.
    for (const std::string& text : {"1" + std::string(200, '0'), "0." + std::string(150, '0') + "1",
                                    "1." + std::string(300, '0') + "1e5x"}) {
        // The first two, 1e200 and 1e-151, are out of range for float but not for double. The
        // third is 100000 with the "x" left over, provided the exponent behind 300 zeros is still
        // seen.
        ExpectSameRead<float>(text);
        ExpectSameRead<double>(text);
    }
}

TEST(NumberChars, TooSmallABufferIsReportedNotOverrun) {
    // Four bytes hold neither text: 123456 takes six characters, and 1e300 with two decimals takes
    // 304.
    char buffer[4];
    for (const auto r : {printf_chars::to_chars(buffer, buffer + sizeof buffer, 123456.0f),
                         printf_chars::to_chars(buffer, buffer + sizeof buffer, 1e300,
                                                std::chars_format::fixed, 2)})
        EXPECT_EQ(r.ec, std::errc::value_too_large);
}

}  // namespace
}  // namespace engine
