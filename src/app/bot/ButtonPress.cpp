/*
 * Finds where a button can be tapped and taps it through simulated input. A point is handed out
 * only after a UI raycast at the centre of the label or button hits something that belongs to it,
 * so a covered button yields nothing. The searches scan the live labels afresh on each call and
 * keep no state; WaitForLabelledButton repeats the search between frames, and Tap then plays the
 * touch.
 */
#include "app/bot/ButtonPress.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIEventSystem.h"

namespace app {

bool LabelShown(const engine::TextLabel& text) {
    // A player waits for a label fading in to show before reading it or pressing its button.
    if (!text.isActiveAndEnabled() || text.drawColor().a < 0.99f) return false;
    // A switched-off canvas draws none of its labels (the pause overlay waits so).
    const engine::Canvas* canvas = text.canvas();
    // Both canvases are checked because a nested canvas can be enabled itself while its root is
    // switched off.
    return canvas && canvas->isActiveAndEnabled() && canvas->rootCanvas().isActiveAndEnabled();
}

bool LabelShows(engine::Engine& engine, std::string_view label) {
    for (const engine::TextLabel* text : engine.ComponentsOfType<engine::TextLabel>())
        if (text && text->text() == label && LabelShown(*text)) return true;
    return false;
}

std::optional<engine::Vector2> LabelledButtonPoint(const engine::UIEventSystem& ui,
                                                   engine::TextLabel& text) {
    if (!LabelShown(text)) return std::nullopt;
    const engine::RectTransform* rect = text.object().GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    const engine::Vector2 centre = rect->screenRect().center();
    const engine::SceneObject* hit = ui.Raycast(centre);
    // The ray may stop on the label itself or on the button it sits on.
    if (hit && text.object().transform().IsChildOf(hit->transform())) return centre;
    return std::nullopt;
}

std::optional<engine::Vector2> FindLabelledButton(engine::Engine& engine, std::string_view label) {
    const engine::UIEventSystem* ui = engine.GetSystem<engine::UIEventSystem>();
    if (!ui) return std::nullopt;
    // Several labels may read the same, so one that is hidden or covered is passed over and the
    // first reachable one wins.
    for (engine::TextLabel* text : engine.ComponentsOfType<engine::TextLabel>()) {
        if (!text || text->text() != label) continue;
        if (const std::optional<engine::Vector2> at = LabelledButtonPoint(*ui, *text)) return at;
    }
    return std::nullopt;
}

std::optional<engine::Vector2> ButtonPoint(engine::Engine& engine,
                                           const engine::SceneObject& button) {
    const engine::UIEventSystem* ui = engine.GetSystem<engine::UIEventSystem>();
    if (!ui || !button.activeInHierarchy()) return std::nullopt;
    const engine::RectTransform* rect = button.GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    const engine::Vector2 centre = rect->screenRect().center();
    const engine::SceneObject* hit = ui->Raycast(centre);
    // The test runs the other way from LabelledButtonPoint: here the button is known, so the hit
    // must be the button or something under it.
    if (hit && hit->transform().IsChildOf(button.transform())) return centre;
    return std::nullopt;
}

std::optional<engine::Vector2> WaitForLabelledButton(engine::Engine& engine, std::string_view label,
                                                     const std::function<void()>& step,
                                                     int maxFrames) {
    // Looks once before any step, so a button already showing costs no frame, even with maxFrames
    // at 0. With maxFrames at 3 there are up to three steps and four looks, the last after the
    // final step.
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
    // This frame lets the press be seen while the finger is down; without it, down and up would
    // fall into the same frame.
    step();
    input.PointerUp(fingerId, point);
    step();
}

}  // namespace app
