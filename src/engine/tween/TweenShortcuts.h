// Tween shortcuts for materials and UI: material colour by property name, image and text colour
// and alpha, canvas-group alpha, a line's end colours, and UI anchored position. Each tween is
// bound to the component it animates, so destroying it (or its object) stops the tween.
#pragma once

#include <string>

#include "engine/render/LineDrawing.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::Tweens {

// The colour property `property` (e.g. "_BaseColor") of the renderer's first material instance.
Tween& Color(MeshRenderer& renderer, std::string property, engine::Color to, float duration);
// The same by the property's number (Material::PropertyToId, resolved once by the caller): for
// tweens started in a race's frames, as this one copies no name.
Tween& Color(MeshRenderer& renderer, Material::PropertyId property, engine::Color to,
             float duration);
// An image's or text label's colour, or only its alpha.
Tween& Color(Graphic& graphic, engine::Color to, float duration);
Tween& Fade(Graphic& graphic, float alpha, float duration);
Tween& Fade(CanvasGroup& group, float alpha, float duration);
// A line's first or last colour; a gradient moves with one tween of each.
Tween& StartColor(LineDrawing& line, engine::Color to, float duration);
Tween& EndColor(LineDrawing& line, engine::Color to, float duration);
Tween& AnchorPos(RectTransform& rect, Vector2 to, float duration);
Tween& AnchorPosX(RectTransform& rect, float to, float duration);
Tween& AnchorPosY(RectTransform& rect, float to, float duration);

}  // namespace engine::Tweens
