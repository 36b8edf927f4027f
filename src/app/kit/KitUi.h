// The few UI pieces the stand-in publisher kit builds its advert and banner from, in code: the
// kit has no content of its own.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/TextLabel.h"

namespace app::kit_ui {

// A root object with its own canvas drawn at `sortingOrder`, in the scene that survives loads.
engine::SceneObject& OverlayCanvas(engine::Engine& engine, const char* name, int sortingOrder);

// A child of `parent` whose rectangle spans its anchors exactly (no size of its own).
engine::SceneObject& Element(engine::Engine& engine, const char* name, engine::Transform& parent,
                             engine::Vector2 anchorMin, engine::Vector2 anchorMax);

// An Element showing text of `size`.
engine::TextLabel& Label(engine::Engine& engine, const char* name, engine::Transform& parent,
                         engine::Vector2 anchorMin, engine::Vector2 anchorMax, float size);

}  // namespace app::kit_ui
