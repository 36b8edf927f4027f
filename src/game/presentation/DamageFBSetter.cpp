#include "game/presentation/DamageFBSetter.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/Errors.h"

namespace game {

void DamageFBSetter::SetValue(float value) {
    if (!textNumber) throw engine::NullReferenceError("DamageFBSetter.textNumber is not set");
    // Through a double, so floats past the range of an int still read as their digits.
    char digits[48];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, std::trunc(static_cast<double>(value)),
                      std::chars_format::fixed, 0)
            .ptr;
    std::string_view text(digits, static_cast<size_t>(end - digits));
    if (text == "-0") text = "0";
    textNumber->AssignText(text);
}

}  // namespace game
