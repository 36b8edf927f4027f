// A text label. With a RectTransform it is a UI element laid out on a canvas; without one it is
// a world label, drawn at its object's world position facing the camera.
//
// Labels do not take pointer hits unless asked (raycastTarget starts off), so text laid over a
// control never swallows its presses.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine {

// The decimal digits of a number, held in place: a label's text without an allocation.
class DecimalDigits {
public:
    explicit DecimalDigits(long long number);
    [[nodiscard]] std::string_view view() const { return {digits_, size_}; }

private:
    char digits_[24];
    size_t size_;
};

class TextLabel : public Graphic {
public:
    enum class Alignment {
        TopLeft,
        Top,
        TopRight,
        Left,
        Center,
        Right,
        BottomLeft,
        Bottom,
        BottomRight,
    };

    TextLabel() : Graphic(false) {}

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // Copies into the label's own text, keeping its capacity: a label rewritten during play
    // allocates only when a text outgrows every one it held (or the room ReserveText made).
    void AssignText(std::string_view text) { text_.assign(text); }
    void ReserveText(size_t capacity) { text_.reserve(capacity); }
    // The number in decimal digits, assigned as AssignText does (no allocation once the text has
    // room for 20 characters).
    void AssignNumber(long long number) { AssignText(DecimalDigits(number).view()); }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    Alignment alignment() const { return alignment_; }
    void SetAlignment(Alignment a) { alignment_ = a; }

    // True for a world label (no RectTransform on the object).
    bool worldSpace() const;

    // Joining and leaving the render registry (RenderSystem), and the pointer targets.
    void OnEnable() final;
    void OnDisable() final;

private:
    std::string text_;
    float fontSize_ = 36;
    Alignment alignment_ = Alignment::Center;
};

}  // namespace engine
