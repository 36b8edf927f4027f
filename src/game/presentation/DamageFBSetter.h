// DamageFBSetter: a world text that shows a number, written by wiring (a damage taken, a bonus).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextLabel.h"

namespace game {

class DamageFBSetter : public engine::Component {
public:
    engine::Ref<engine::TextLabel> textNumber;

    // textNumber := value truncated towards zero, in decimal digits (-2.7 shows "-2").
    void SetValue(float value);
};

}  // namespace game
