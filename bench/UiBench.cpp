// Frame cost of the UI event system with the pointer over an element: a button on the list of a
// masked scroll view (four objects deep under the canvas's), with a finger held still on it or a
// desktop mouse moving about over it, or a finger dragging the list up and down. Each frame casts
// a ray and follows the hover (and delivers the drag); none should allocate once the first frames
// have passed.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIEventSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The button's centre on the default 540 x 960 screen: the viewport, 400 x 400 canvas units at
// half a pixel each, is centred, the list hangs from its top and the button from the list's.
constexpr engine::Vector2 kOnButton{270, 555};

struct ClickCounter : engine::Component, engine::IPointerClickHandler {
    int clicks = 0;
    void OnPointerClick(const engine::PointerEventData&) override { ++clicks; }
};

class ScrollingMenu {
public:
    ScrollingMenu() {
        engine::Screen::SetSize(540, 960);
        auto& events = engine_.AddSystem<engine::UIEventSystem>(engine_, input_);
        engine::SceneObject& canvas = engine_.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::RectTransform& viewport = Rect("Viewport", canvas, {0.5f, 0.5f}, {400, 400});
        viewport.object().AddComponent<engine::Image>();
        viewport.object().AddComponent<engine::RectMask>();
        engine::RectTransform& list = Rect("List", viewport.object(), {0.5f, 1}, {400, 1200});
        viewport.object().AddComponent<engine::ScrollView>().content = &list;
        engine::SceneObject& button = Rect("Button", list.object(), {0.5f, 1}, {300, 100}).object();
        button.AddComponent<engine::Image>();
        button.AddComponent<ClickCounter>();
        if (events.Raycast(kOnButton) != &button)
            throw std::runtime_error("the pointer is not over the button");
    }
    engine::Engine& engine() { return engine_; }
    engine::InputState& input() { return input_; }

private:
    // Anchored and pivoted at `anchor` of its parent.
    engine::RectTransform& Rect(const char* name, engine::SceneObject& parent,
                                engine::Vector2 anchor, engine::Vector2 size) {
        auto& rt =
            engine_.CreateObject(name, &parent.transform()).AddComponent<engine::RectTransform>();
        rt.SetAnchors(anchor, anchor);
        rt.SetPivot(anchor);
        rt.SetSizeDelta(size);
        return rt;
    }
    engine::Engine engine_;
    engine::InputState& input_ = engine_.AddSystem<engine::InputState>();
};

void BM_UiFingerHeldOnButton(benchmark::State& state) {
    ScrollingMenu menu;
    menu.input().PointerDown(1, kOnButton);
    for (int frame = 0; frame < 3; ++frame) menu.engine().Step(kFrame);
    bench_support::MeasureWithAllocations(state, "allocs_per_frame",
                                          [&] { menu.engine().Step(kFrame); });
}
BENCHMARK(BM_UiFingerHeldOnButton)->Unit(benchmark::kMicrosecond);

void BM_UiMouseMovingOverButton(benchmark::State& state) {
    ScrollingMenu menu;
    int frame = 0;
    auto move = [&] {
        menu.input().MouseMove(kOnButton + engine::Vector2{static_cast<float>(frame++ % 20), 0});
    };
    for (int warmUp = 0; warmUp < 3; ++warmUp) {
        move();
        menu.engine().Step(kFrame);
    }
    bench_support::MeasureWithAllocations(state, "allocs_per_frame", move,
                                          [&] { menu.engine().Step(kFrame); });
}
BENCHMARK(BM_UiMouseMovingOverButton)->Unit(benchmark::kMicrosecond);

void BM_UiFingerDraggingTheList(benchmark::State& state) {
    ScrollingMenu menu;
    menu.input().PointerDown(1, kOnButton);
    int frame = 0;
    // Up and down by 2 px a frame, 40 px at the most: past the drag threshold, within the list.
    auto move = [&] {
        const int step = frame++ % 40;
        const float offset = static_cast<float>(step < 20 ? step : 40 - step) * 2.0f;
        menu.input().PointerMove(1, kOnButton + engine::Vector2{0, offset});
    };
    for (int warmUp = 0; warmUp < 40; ++warmUp) {
        move();
        menu.engine().Step(kFrame);
    }
    bench_support::MeasureWithAllocations(state, "allocs_per_frame", move,
                                          [&] { menu.engine().Step(kFrame); });
}
BENCHMARK(BM_UiFingerDraggingTheList)->Unit(benchmark::kMicrosecond);

}  // namespace
