/*
 * Turns a steering target into simulated touch events: Press opens the touch, Step slides it and
 * Release ends it. The down_ flag makes a second Press, or a Step or Release without a touch, do
 * nothing.
 */
#include "app/BotFinger.h"

#include <cmath>

#include "engine/Input.h"
#include "engine/InputState.h"
#include "engine/Screen.h"

namespace app {

engine::Vector2 BotFinger::position() const {
    return {x_ * static_cast<float>(engine::Screen::width()),
            height * static_cast<float>(engine::Screen::height())};
}

void BotFinger::Press(engine::Engine&) {
    if (down_) return;
    down_ = true;
    x_ = 0.5f;
    weave_ = 0;
    engine::Input::Simulate().PointerDown(kFingerId, position());
}

void BotFinger::Step(engine::Engine& engine, float dt) {
    if (!down_) return;
    std::optional<float> target = chooseTarget ? chooseTarget(engine) : std::nullopt;
    if (!target) {
        weave_ += dt;
        // Swings between 0.25 and 0.75 of the width, one full cycle taking 2π / 1.3, about 4.8
        // seconds.
        target = 0.5f + 0.25f * std::sin(weave_ * 1.3f);
    }
    // At speed 1.5 and a dt of 1/60 the finger moves at most 0.025 of the width.
    const float next = engine::Mathf::MoveTowards(x_, engine::Mathf::Clamp01(*target), speed * dt);
    if (next == x_) return;
    x_ = next;
    engine::Input::Simulate().PointerMove(kFingerId, position());
}

void BotFinger::Release(engine::Engine&) {
    if (!down_) return;
    down_ = false;
    engine::Input::Simulate().PointerUp(kFingerId, position());
}

}  // namespace app
