// Pressing an on-screen button the way a player does: by what it says. The button is found by
// its label ("Play"), fully shown (faded in) and taking pointer hits at the label's centre (on the
// label or on the button under it), and tapped there through the engine's input: down for one
// frame, then up, so the UI event system delivers the press, the release and the click as it would
// for a finger.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIEventSystem.h"

namespace app {

// Whether `text` shows: active, fully faded in, on a canvas that draws.
[[nodiscard]] bool LabelShown(const engine::TextLabel& text);

// Whether a label reading `label` shows anywhere (LabelShown), on a button or not.
[[nodiscard]] bool LabelShows(engine::Engine& engine, std::string_view label);

// The screen point (pixels) of the button labelled `label` that a tap there would reach, or
// nothing when no such button shows now (none, hidden, fading, covered or not taking hits).
[[nodiscard]] std::optional<engine::Vector2> FindLabelledButton(engine::Engine& engine,
                                                                std::string_view label);

// The screen point (pixels) at the centre of `button` (an object with a RectTransform) when a
// tap there would reach it (on it or on a child of it), or nothing.
[[nodiscard]] std::optional<engine::Vector2> ButtonPoint(engine::Engine& engine,
                                                         const engine::SceneObject& button);

// The screen point of the button `text` labels when a tap there would reach it (FindLabelledButton
// for a label already found).
[[nodiscard]] std::optional<engine::Vector2> LabelledButtonPoint(const engine::UIEventSystem& ui,
                                                                 engine::TextLabel& text);

// Looks for the button labelled `label` until it shows, calling `step` (one frame) between
// looks, at most `maxFrames` times. Its screen point, or nothing when it did not show in time.
[[nodiscard]] std::optional<engine::Vector2> WaitForLabelledButton(
    engine::Engine& engine, std::string_view label, const std::function<void()>& step,
    int maxFrames);

// Taps the screen at `point` (pixels) with the finger `fingerId`: down for a frame, then up for a
// frame (`step` runs each).
void Tap(engine::Vector2 point, int fingerId, const std::function<void()>& step);

}  // namespace app
