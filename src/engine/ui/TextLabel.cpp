#include "engine/ui/TextLabel.h"

#include "engine/ui/RectTransform.h"

namespace engine {

bool TextLabel::worldSpace() const {
    return rectTransform() == nullptr;
}

}  // namespace engine
