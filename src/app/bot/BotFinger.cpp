/*
 * Holds one simulated touch as a fraction of the screen width and turns it into pointer down, move
 * and up calls on the input system. Press must come first, since Step and Release do nothing while
 * the finger is up.
 */
#include "app/bot/BotFinger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"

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
    if (!down_ || dt <= 0) return;
    const std::optional<float> velocity =
        chooseVelocity ? chooseVelocity(engine, dt) : std::nullopt;
    float next = x_;
    if (velocity) {
        const std::optional<float> limit =
            chooseSpeedLimit ? chooseSpeedLimit(engine, dt) : std::nullopt;
        const float fastest = limit ? *limit : speed;
        next = x_ + std::clamp(*velocity, -fastest, fastest) * dt;
        weave_ = 0;
    } else {
        // The target swings between 0.25 and 0.75 of the width, clear of the default edges, and
        // the finger chases it at no more than `speed`.
        weave_ += dt;
        next = engine::Mathf::MoveTowards(x_, 0.5f + 0.25f * std::sin(weave_ * 1.3f), speed * dt);
    }
    const float lo = edge, hi = 1.0f - edge;
    // The finger must already be at the edge. From 0.94, a step to 0.97 is clamped to 0.95 and
    // sent as a move; the next outward step re-centres.
    if ((next < lo && x_ <= lo + 1e-4f) || (next > hi && x_ >= hi - 1e-4f)) {
        // Out of room: lift here, press again at the centre.
        engine::InputState& input = engine::Input::Simulate();
        // Lifted before x_ changes, so the release is reported at the edge.
        input.PointerUp(kFingerId, position());
        x_ = 0.5f;
        input.PointerDown(kFingerId, position());
        ++recentres_;
        return;
    }
    next = std::clamp(next, lo, hi);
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
