/*
 * Treats a label without a RectTransform as one in world space.
 */
#include "engine/TextLabel.h"

#include "engine/RectTransform.h"

namespace engine {

bool TextLabel::worldSpace() const { return rectTransform() == nullptr; }

}  // namespace engine
