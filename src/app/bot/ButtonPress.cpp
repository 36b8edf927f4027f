#include "app/bot/ButtonPress.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIEventSystem.h"

namespace app {

namespace {

// Whether `hit` is the label's object or one of its ancestors (the button it sits on).
bool ReachesLabel(const engine::SceneObject* hit, const engine::SceneObject& label) {
    for (const engine::Transform* t = &label.transform(); t; t = t->parent())
        if (&t->object() == hit) return true;
    return false;
}

}  // namespace

std::optional<engine::Vector2> FindLabelledButton(engine::Engine& engine, std::string_view label) {
    const engine::UIEventSystem* ui = engine.GetSystem<engine::UIEventSystem>();
    if (!ui) return std::nullopt;
    for (engine::TextLabel* text : engine.ComponentsOfType<engine::TextLabel>()) {
        if (!text || !text->isActiveAndEnabled() || text->text() != label) continue;
        // A player waits for a button fading in to show before pressing it.
        if (text->drawColor().a < 0.99f) continue;
        const engine::RectTransform* rect = text->object().GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const engine::Vector2 centre = rect->screenRect().center();
        const engine::SceneObject* hit = ui->Raycast(centre);
        if (hit && ReachesLabel(hit, text->object())) return centre;
    }
    return std::nullopt;
}

std::optional<engine::Vector2> WaitForLabelledButton(engine::Engine& engine, std::string_view label,
                                                     const std::function<void()>& step,
                                                     int maxFrames) {
    std::optional<engine::Vector2> at = FindLabelledButton(engine, label);
    for (int frame = 0; !at && frame < maxFrames; ++frame) {
        step();
        at = FindLabelledButton(engine, label);
    }
    return at;
}

void Tap(engine::Vector2 point, int fingerId, const std::function<void()>& step) {
    engine::InputState& input = engine::Input::Simulate();
    input.PointerDown(fingerId, point);
    step();
    input.PointerUp(fingerId, point);
    step();
}

}  // namespace app
