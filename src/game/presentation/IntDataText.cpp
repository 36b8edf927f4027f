/*
 * Adds the offset to bound values on the way to the label and takes it off again on the way back.
 * The count tween hands UpdateText source values, without the offset.
 */
#include "game/presentation/IntDataText.h"

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/tween/Tweens.h"

namespace game {

void IntDataText::UpdateCurrentValue(int v) {
    CurrentValue = engine::Mathf::WrapAdd(v, offset);
    onValueChanged.Invoke(CurrentValue);
}

// Unsigned subtraction undoes the wrapped addition even past the int range: INT_MAX with offset 1
// is shown as INT_MIN and comes back as INT_MAX.
int IntDataText::DisplayedSource() const {
    return static_cast<int>(static_cast<std::uint32_t>(CurrentValue) -
                            static_cast<std::uint32_t>(offset));
}

engine::TweenHandle IntDataText::CreateAnimateTween(int start, int end, float duration) {
    engine::Tween& count = engine::Tweens::Value<float>(
        object(), static_cast<float>(start), static_cast<float>(end), duration,
        [this](float v) { UpdateText(engine::Mathf::RoundToInt(v)); });
    // A float holds integers exactly only up to 2^24: the last number shown is the value itself.
    count.OnComplete([this, end] {
        // An end of 16777217 becomes 16777216 as a float, so the exact integer is written here.
        Tw = {};
        if (CurrentValue != engine::Mathf::WrapAdd(end, offset)) UpdateText(end);
    });
    return count;
}

}  // namespace game
