// The compact number text (UnitConversion::ConvertNumber) and the text builder under it.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/framework/StringFast.h"
#include "game/framework/UnitConversion.h"

namespace {

using game::StringFast;
using game::UnitConversion;

TEST(UnitConversion, ConvertNumberTable) {
    struct Case {
        float input;
        const char* text;
    };
    // Below 1000 a value keeps at most one decimal, and a zero decimal is dropped. From 1000 up it
    // is divided by its unit: 12345 / 1000 = 12.345, so 12.3K. The unit is chosen before rounding,
    // which is why 999.95 gives 1000 and not 1K, and 999950 gives 1000K and not 1M. The rows go no
    // higher than B, so 5e12 is 5000B. Negative values get no unit: -5000 stays whole.
    const std::vector<Case> cases = {
        {0, "0"},
        {0.04f, "0"},
        {0.06f, "0.1"},
        {12.34f, "12.3"},
        {999, "999"},
        {999.95f, "1000"},
        {1000, "1K"},
        {1050, "1K"},  // 1.05 lies just below in single precision
        {1150, "1.1K"},
        {1250, "1.2K"},  // tie to even
        {1350, "1.4K"},
        {1999, "2K"},
        {12345, "12.3K"},
        {999950, "1000K"},
        {1000000, "1M"},
        {1234567, "1.2M"},
        {2500000000.0f, "2.5B"},
        {5000000000000.0f, "5000B"},
        {-5, "-5"},
        {-5000, "-5000"},
        {0.5f, "0.5"},
        {-0.26f, "-0.3"},
        {100, "100"},
        {-1234567, "-1234567"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnitConversion::ConvertNumber(c.input), c.text) << c.input;
}

TEST(UnitConversion, StringFastBuildsInOneReusedBuffer) {
    StringFast text(4);
    EXPECT_EQ(text.ToString(), "");
    text.Append("ab");
    // Two characters fit in the first four, so nothing grows yet.
    EXPECT_EQ(text.capacity(), 4);
    text.Append(1.5f);  // needs 32 more: max(4 + 32, 8)
    EXPECT_EQ(text.capacity(), 36);
    text.Append("cd");
    EXPECT_EQ(text.ToString(), "ab1.5cd");
    // Read twice on purpose: building the string must not use up the buffer's text.
    EXPECT_EQ(text.ToString(), "ab1.5cd");
    text.Clear();
    EXPECT_EQ(text.ToString(), "");
    // Clear drops the text but keeps the grown buffer for the next one.
    EXPECT_EQ(text.capacity(), 36);

    struct Case {
        float value;
        const char* text;
    };
    // No row may fall into exponent notation: 5e-8 is written out with its zeros.
    for (const Case& c : std::vector<Case>{{1000, "1000"},
                                           {1234567, "1234567"},
                                           {123456.7f, "123456.7"},
                                           {0.001f, "0.001"},
                                           {-2.5f, "-2.5"},
                                           {16777216, "16777216"},
                                           {5e-8f, "0.00000005"}}) {
        text.Clear().Append(c.value);
        EXPECT_EQ(text.ToString(), c.text) << c.value;
    }
    // Long texts grow by doubling once that is larger than the request.
    StringFast grow(32);
    grow.Append(std::string(40, 'x'));
    // 40 does not fit in 32: max(32 + 40, 2 * 32) = 72, so the request wins.
    EXPECT_EQ(grow.capacity(), 72);
    grow.Append(std::string(40, 'y'));
    // 80 characters exceed 72: max(72 + 40, 2 * 72) = 144, so doubling wins.
    EXPECT_EQ(grow.capacity(), 144);
    EXPECT_EQ(grow.ToString(), std::string(40, 'x') + std::string(40, 'y'));
}

// Every finite float gets its full text, however many characters it takes, after whatever the
// buffer already holds (a small first buffer, so that a write past its end is caught).
TEST(UnitConversion, StringFastPrintsFloatsAtTheEdgesOfTheRange) {
    struct Case {
        const char* name;
        float value;
        const char* text;
    };
    // Fractions are rounded to at most seven significant digits after their leading zeros, while
    // whole numbers give every digit of the stored float, so 123456789012 comes out as
    // 123456790528.
    const std::vector<Case> cases = {
        {"tiny", 1e-30f, "0.000000000000000000000000000001"},
        {"tiny negative", -1e-30f, "-0.000000000000000000000000000001"},
        {"small negative", -7.5e-20f, "-0.000000000000000000075"},
        {"smallest normal", std::numeric_limits<float>::min(),
         "0.00000000000000000000000000000000000001175494"},
        {"smallest subnormal", std::numeric_limits<float>::denorm_min(),
         "0.000000000000000000000000000000000000000000001401298"},
        {"smallest subnormal negative", -std::numeric_limits<float>::denorm_min(),
         "-0.000000000000000000000000000000000000000000001401298"},
        {"2^63", 9223372036854775808.0f, "9223372036854775808"},
        {"huge", 1e20f, "100000002004087734272"},
        {"largest", std::numeric_limits<float>::max(), "340282346638528859811704183484516925440"},
        {"largest negative", std::numeric_limits<float>::lowest(),
         "-340282346638528859811704183484516925440"},
        {"large", 123456789012.0f, "123456790528"},
        {"infinity", -std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StringFast text(4);
        // The longest row takes 54 characters, more than the 32 requested for 1.5f in the test
        // above. The text on both sides shows that neither neighbour is overwritten.
        text.Append("ab").Append(c.value).Append("cd");
        EXPECT_EQ(text.ToString(), std::string("ab") + c.text + "cd");
        EXPECT_LE(text.length(), text.capacity());
    }
}

}  // namespace
