#include "game/presentation/FramedValueText.h"

#include <charconv>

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
    char digits[16];
    Show(std::string_view(digits, std::to_chars(digits, digits + sizeof digits, value).ptr));
}

}  // namespace game
