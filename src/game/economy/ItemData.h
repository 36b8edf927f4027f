// ItemData: an amount the player owns (money), a shared integer value asset with, beside its
// saved Value, the value labels show. The shown value may lag behind Value while coins are still
// flying to the counter; every write of it is announced, also one that changes nothing, so a
// label can punch on each coin.
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Ref.h"
#include "game/framework/IntScriptableData.h"

namespace game {

class ItemUISetter;

class ItemData : public IntScriptableData {
public:
    // Raised by every write of VisualValue, with the value written.
    engine::ActionList<float> onVisualValueChanged;

    [[nodiscard]] float VisualValue() const noexcept { return visualValue; }
    // Stores `value`, then raises onVisualValueChanged(value).
    void SetVisualValue(float value);
    // Adds `amount` to VisualValue, but a gain never takes it above Value and a loss never
    // below, then raises onVisualValueChanged: coins still in the air once the value was shown
    // at once by other means (a payout paid straight) can't show more than is owned.
    void AddVisualValue(int amount);

    // The item's principal label (its icon is where coins fly to); empty until one registers.
    [[nodiscard]] engine::Ref<game::ItemUISetter> GetItemUISetter() const;
    void SetPrincipalSetter(engine::Ref<game::ItemUISetter> setter);

private:
    float visualValue = 0;
    engine::Ref<game::ItemUISetter> itemUISetter;
};

}  // namespace game
