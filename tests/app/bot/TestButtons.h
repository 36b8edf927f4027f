// On-screen buttons for the bot to press in small scenes built in code: a full-screen canvas and
// labelled buttons on it that run a function when clicked.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace testing_support {

// Runs `onClick` when clicked.
struct Clicked : engine::Component, engine::IPointerClickHandler {
    std::function<void()> onClick;
    void OnPointerClick(const engine::PointerEventData&) override {
        if (onClick) onClick();
    }
};

// A button labelled `label` at height `y` (0..1) of a full-screen canvas.
inline Clicked& MakeButton(engine::Engine& e, engine::Transform& canvas, const std::string& label,
                           float y) {
    engine::SceneObject& button = e.CreateObject(label + "Button", &canvas);
    auto& rect = button.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0.5f, y}, {0.5f, y});
    rect.SetSizeDelta({400, 120});
    button.AddComponent<engine::Image>();
    auto& clicked = button.AddComponent<Clicked>();
    engine::SceneObject& text = e.CreateObject("Label", &button.transform());
    auto& textRect = text.AddComponent<engine::RectTransform>();
    textRect.SetAnchors({0, 0}, {1, 1});
    textRect.SetSizeDelta({0, 0});
    text.AddComponent<engine::TextLabel>().SetText(label);
    return clicked;
}

inline engine::Transform& MakeCanvas(engine::Engine& e, const std::string& name = "Canvas") {
    engine::SceneObject& canvas = e.CreateObject(name);
    canvas.AddComponent<engine::Canvas>();
    return canvas.transform();
}

}  // namespace testing_support
