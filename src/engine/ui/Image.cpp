#include "engine/ui/Image.h"

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect Image::FilledRect() const {
    Rect r = Require(rectTransform(), "the image's RectTransform").rect();
    if (type == Type::Simple) return r;
    float w = r.width * fillAmount_;
    float x = fillOrigin == FillOrigin::Left ? r.x : r.xMax() - w;
    return {x, r.y, w, r.height};
}

}  // namespace engine
