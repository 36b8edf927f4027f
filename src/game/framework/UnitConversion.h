// UnitConversion: the compact number text of every price, gain, value and money label: at most
// one decimal and a "K", "M" or "B" suffix (1150 -> "1.1K", 2500000000 -> "2.5B"). Negative
// numbers never get a suffix (-5000 -> "-5000"). The text is built in one shared, reused buffer,
// so a call makes exactly one string: its result.
#pragma once

#include <string>

namespace game {

class UnitConversion {
public:
    UnitConversion() = delete;

    // 1. unit "" / "K" (nb >= 1e3) / "M" (>= 1e6) / "B" (>= 1e9) and its divisor;
    // 2. q = nb / divisor in single precision;
    // 3. q rounded to one decimal: round(q * 10) in double precision, ties to even, / 10, back
    //    to single precision (so 1250 -> "1.2K", 1350 -> "1.4K", 999950 -> "1000K");
    // 4. the float's text (StringFast) followed by the unit.
    [[nodiscard]] static std::string ConvertNumber(float nb);
    // "+1.2K$": `sign`, ConvertNumber(value), then the currency sign.
    [[nodiscard]] static std::string PriceText(char sign, int value);
};

}  // namespace game
