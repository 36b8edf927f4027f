/*
 * Enters a label in the render registry while it is enabled, and writes integers as digits into a
 * fixed buffer.
 */
#include "engine/ui/TextLabel.h"

#include <charconv>

#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void TextLabel::OnEnable() {
    Graphic::OnEnable();
    RenderSystem::Of(engine()).Join(*this, RenderSystem::Kind::Label);
}
void TextLabel::OnDisable() {
    Graphic::OnDisable();
    if (RenderSystem* s = RenderSystem::Find(engine())) s->Leave(*this);
}

bool TextLabel::worldSpace() const {
    return rectTransform() == nullptr;
}

DecimalDigits::DecimalDigits(long long number) {
    // The longest value, -9223372036854775808, takes 20 characters, so the buffer cannot overflow.
    const char* end = std::to_chars(digits_, digits_ + sizeof digits_, number).ptr;
    size_ = static_cast<size_t>(end - digits_);
}

}  // namespace engine
