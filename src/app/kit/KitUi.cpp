/*
 * Builds small UI trees in code: a root with its own canvas that outlives scene loads, and
 * children placed under it by their anchors. A label is an ordinary element with a text component
 * added, so both are laid out alike.
 */
#include "app/kit/KitUi.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace app::kit_ui {

engine::SceneObject& OverlayCanvas(engine::Engine& engine, const char* name, int sortingOrder) {
    engine::SceneObject& root = engine.CreateObject(name);
    engine.DontDestroyOnLoad(root);
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return root;
}

engine::SceneObject& Element(engine::Engine& engine, const char* name, engine::Transform& parent,
                             engine::Vector2 anchorMin, engine::Vector2 anchorMax) {
    engine::SceneObject& o = engine.CreateObject(name, &parent);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    // The rectangle is just the anchor span, so equal anchors give an empty one until the caller
    // sets a size.
    rect.SetSizeDelta({0, 0});
    return o;
}

engine::TextLabel& Label(engine::Engine& engine, const char* name, engine::Transform& parent,
                         engine::Vector2 anchorMin, engine::Vector2 anchorMax, float size) {
    auto& label =
        Element(engine, name, parent, anchorMin, anchorMax).AddComponent<engine::TextLabel>();
    label.SetFontSize(size);
    return label;
}

}  // namespace app::kit_ui
