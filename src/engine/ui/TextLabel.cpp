#include "engine/ui/TextLabel.h"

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

}  // namespace engine
