#include "game/economy/ItemData.h"

#include "game/presentation/ItemUISetter.h"

namespace game {

void ItemData::SetVisualValue(float value) {
    visualValue = value;
    onVisualValueChanged.Invoke(value);
}

engine::Ref<ItemUISetter> ItemData::GetItemUISetter() const {
    return itemUISetter;
}

void ItemData::SetPrincipalSetter(engine::Ref<game::ItemUISetter> setter) {
    itemUISetter = setter;
}

}  // namespace game
