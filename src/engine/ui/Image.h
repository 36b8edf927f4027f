// A UI image: a sprite (by name) tinted by the colour, optionally filled only in part from one
// side, as a life bar is.
#pragma once

#include <string>
#include <utility>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillOrigin { Left, Right };

    Image() : Graphic(true) {}

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }

    Type type = Type::Simple;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

    // The part of the rectangle that is drawn, in the element's own units: all of it for a simple
    // image; for a filled one, fillAmount of the width starting at the fill origin. Pointer hits
    // use the whole rectangle either way. Throws NullReferenceError without a RectTransform.
    Rect FilledRect() const;

    // Joining and leaving the render registry (RenderSystem), and the pointer targets.
    void OnEnable() final;
    void OnDisable() final;

private:
    std::string sprite_;
    float fillAmount_ = 1;
};

}  // namespace engine
