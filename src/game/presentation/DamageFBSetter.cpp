#include "game/presentation/DamageFBSetter.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/NumberChars.h"
#include "engine/core/Ref.h"

namespace game {

void DamageFBSetter::SetValue(float value) {
    engine::TextLabel& label = engine::Require(textNumber.get(), "DamageFBSetter.textNumber");
    // Through a double, so floats past the range of an int still read as their digits.
    char digits[48];
    const auto end =
        engine::FloatToChars(digits, digits + sizeof digits, std::trunc(static_cast<double>(value)),
                             std::chars_format::fixed, 0)
            .ptr;
    std::string_view text(digits, static_cast<size_t>(end - digits));
    if (text == "-0") text = "0";
    label.AssignText(text);
}

}  // namespace game
