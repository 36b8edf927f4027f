// FramedValueText: the base of the labels that show one value between a fixed `before` and
// `after`. The text is built in a kept buffer, so a refresh reuses its capacity. Integers are
// written in decimal digits, whatever the locale.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextLabel.h"

namespace game {

class FramedValueText : public engine::Component {
public:
    std::string before;
    std::string after;

    // Finds the label on this object.
    void OnCreate() override;

protected:
    // before + value + after on the label; throws NullReferenceError without one.
    void Show(std::string_view value);
    void Show(int value);

private:
    engine::Ref<engine::TextLabel> label_;
    std::string text_;
};

}  // namespace game
