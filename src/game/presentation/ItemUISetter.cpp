/*
 * Writes an item's amount to a label and punches the label's scale when the amount moved. UpdateUI
 * is reached from OnCreate for the first value and from the item's event while enabled, and
 * lastValue carries the comparison from one call to the next.
 */
#include "game/presentation/ItemUISetter.h"

#include "engine/tween/Tweens.h"
#include "game/framework/UnitConversion.h"

namespace game {

void ItemUISetter::OnCreate() {
    ItemData& item = *itemData;
    if (principalUISetter) item.SetPrincipalSetter(this);
    UpdateUI(item.VisualValue());
}

void ItemUISetter::OnEnable() {
    ItemData& item = *itemData;
    listening_ = item.onVisualValueChanged.AddListener([this](float v) { UpdateUI(v); });
    // Kept apart from itemData, so the removal goes to the item subscribed to even if itemData is
    // reassigned meanwhile.
    listened_ = &item;
}

void ItemUISetter::OnDisable() {
    // The item outlives the scene: its event must not keep a listener of a destroyed label.
    if (listening_ == 0) return;
    if (ItemData* item = listened_.get()) item->onVisualValueChanged.RemoveListener(listening_);
    listening_ = 0;
    listened_ = nullptr;
}

void ItemUISetter::UpdateUI(float visualValue) {
    engine::TextLabel& label = *valueText;
    label.AssignText(UnitConversion::ConvertNumber(visualValue));
    if (visualValue != lastValue) {
        engine::Transform& t = label.transform();
        // A punch cut short leaves the scale off 1, and the next would start from there.
        t.SetLocalScale(engine::Vector3::one());
        tween.Kill();
        // From 10 to 15 this picks 0.4, from 15 to 10 it picks -0.25.
        const float a = visualValue > lastValue ? kPunchUp : kPunchDown;
        tween = engine::Tweens::PunchScale(t, engine::Vector3{a, a, a}, kPunchSeconds,
                                           kPunchVibrato, kPunchElasticity);
    }
    lastValue = visualValue;
}

}  // namespace game
