/*
 * Builds a label's text from three pieces, the integer Show going through the text one: "Lv ", 7
 * and "!" give "Lv 7!".
 */
#include "game/presentation/FramedValueText.h"

namespace game {

void FramedValueText::OnCreate() {
    label_ = GetComponent<engine::TextLabel>();
}

void FramedValueText::Show(std::string_view value) {
    engine::TextLabel& label = *label_;
    text_.assign(before);
    text_ += value;
    text_ += after;
    label.AssignText(text_);
}

void FramedValueText::Show(int value) {
    Show(engine::DecimalDigits(value).view());
}

}  // namespace game
