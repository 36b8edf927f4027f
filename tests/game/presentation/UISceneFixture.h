// A UI scene built in code for the panel and button tests: one root canvas on the default
// 540 x 960 screen (a canvas unit is half a pixel, the centre is pixel (270, 480)), simulated
// pointer input and the engine's UI event system, and counters for a button's events.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "game/DataBankFixture.h"
#include "game/presentation/ButtonHolding.h"

namespace testing_support {

// How often each of a button's events was raised.
struct ButtonEvents {
    int down = 0, up = 0, click = 0;
    void Watch(game::ButtonHolding& b) {
        b.onDownEvent.AddListener([this] { ++down; });
        b.onUpEvent.AddListener([this] { ++up; });
        b.onClickEvent.AddListener([this] { ++click; });
    }
};

class UISceneTest : public DataBankTest {
protected:
    engine::InputState& input = engine.AddSystem<engine::InputState>();
    engine::UIEventSystem& events = engine.AddSystem<engine::UIEventSystem>(engine, input);
    engine::Canvas* canvas = nullptr;
    static constexpr engine::Vector2 kCentre{270, 480};

    void SetUp() override {
        DataBankTest::SetUp();
        canvas = &Create("Canvas").AddComponent<engine::Canvas>();
    }

    // A square of `size` units at `at` units from the centre of `parent` (the canvas when null).
    engine::RectTransform& MakeRect(const std::string& name, engine::Vector2 at,
                                    engine::Vector2 size, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& p = parent ? *parent : canvas->object();
        auto& rt = Create(name, &p.transform()).AddComponent<engine::RectTransform>();
        rt.SetAnchoredPosition(at);
        rt.SetSizeDelta(size);
        return rt;
    }
    // An image with a ButtonHolding, set up by `setup` before its creation hooks run, as content
    // would set it. 400 units square (200 pixels) by default.
    game::ButtonHolding& MakeButton(const std::function<void(game::ButtonHolding&)>& setup,
                                    engine::Vector2 at = {0, 0},
                                    engine::SceneObject* parent = nullptr,
                                    engine::Vector2 size = {400, 400}) {
        engine::Engine::CreationScope scope(engine);
        engine::RectTransform& rt = MakeRect("Button", at, size, parent);
        rt.object().AddComponent<engine::Image>();
        auto& button = rt.object().AddComponent<game::ButtonHolding>();
        if (setup) setup(button);
        return button;
    }

    void Press(engine::Vector2 p) {
        input.PointerDown(1, p);
        Step();
    }
    void MoveTo(engine::Vector2 p) {
        input.PointerMove(1, p);
        Step();
    }
    void Release(engine::Vector2 p) {
        input.PointerUp(1, p);
        Step();
    }
    void Tap(engine::Vector2 p) {
        input.Tap(1, p);
        Step(2);
    }
};

}  // namespace testing_support
