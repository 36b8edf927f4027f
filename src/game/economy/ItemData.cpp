/*
 * SetVisualValue stores before it notifies, so a listener reading VisualValue already finds the
 * new number.
 */
#include "game/economy/ItemData.h"

#include <algorithm>

#include "game/presentation/ItemUISetter.h"

namespace game {

void ItemData::SetVisualValue(float value) {
    visualValue = value;
    onVisualValueChanged.Invoke(value);
}

void ItemData::AddVisualValue(int amount) {
    const float saved = static_cast<float>(Value());
    const float moved = visualValue + static_cast<float>(amount);
    // With Value 100 and 90 shown, +20 stops at 100. A shown value already past the bound is
    // pulled back to it: 120 shown, +10 also gives 100.
    SetVisualValue(amount >= 0 ? std::min(moved, saved) : std::max(moved, saved));
}

engine::Ref<ItemUISetter> ItemData::GetItemUISetter() const {
    return itemUISetter;
}

void ItemData::SetPrincipalSetter(engine::Ref<game::ItemUISetter> setter) {
    itemUISetter = setter;
}

}  // namespace game
