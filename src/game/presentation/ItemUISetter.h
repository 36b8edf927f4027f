// ItemUISetter: the label of an item amount (the money counter): the item's VisualValue in the
// compact number format, with a punch of the label on every change, outwards when the amount
// went up and inwards when it went down. The principal label of an item is where other
// components find the item's icon (coins fly to it).
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/ItemData.h"

namespace game {

class ItemUISetter : public engine::Component {
public:
    // Register as the item's principal label at creation.
    bool principalUISetter = true;
    engine::Ref<ItemData> itemData;
    // The item's icon beside the label.
    engine::Ref<engine::RectTransform> iconRect;
    engine::Ref<engine::TextLabel> valueText;
    // The running punch.
    engine::TweenHandle tween;
    // The value shown last; 0 at first, so a positive amount punches once at creation.
    float lastValue = 0;

    static constexpr float kPunchUp = 0.4f;
    static constexpr float kPunchDown = -0.25f;
    static constexpr float kPunchSeconds = 0.2f;
    static constexpr int kPunchVibrato = 1;
    static constexpr float kPunchElasticity = 0.1f;

    // Registers as principal (when asked), then shows the item's VisualValue.
    void OnCreate() override;
    // Follows the item's VisualValue while enabled.
    void OnEnable() override;
    void OnDisable() override;

    // valueText := compact(visualValue). When it differs from the value shown last, the label's
    // scale goes back to 1 and gets a punch of kPunchUp (a rise) or kPunchDown (a fall).
    virtual void UpdateUI(float visualValue);

private:
    engine::ActionList<float>::ListenerId listening_ = 0;
    engine::Ref<ItemData> listened_;
};

}  // namespace game
