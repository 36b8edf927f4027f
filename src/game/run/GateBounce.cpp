/*
 * Moves a gate by computing its place from the game time each frame, so no error builds up between
 * frames.
 */
#include "game/run/GateBounce.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace game {

namespace {
constexpr float kSweepLength = 4.5f;  // the ping-pong rises over this, then falls back
constexpr float kHalfWidth = 2.25f;
constexpr float kDepth = 0.98f;
constexpr float kSweepSpeed = 2.0f;
}  // namespace

void GateBounce::OnCreate() {
    offset = engine::Random::Range(0.0f, 2.0f);
    UpdateVisual();
}

void GateBounce::UpdateVisual() {
    Gate& g = *gate;
    g._gateParameters = gateParameters;
    g.UpdateVisual();
}

engine::Vector3 GateBounce::PositionAt(float t) const {
    // With offset 0 and t = 3, the input 6 folds back to 3.0, which puts x at 0.75.
    return {engine::Mathf::PingPong(kSweepSpeed * t + offset, kSweepLength) - kHalfWidth, 0,
            kDepth};
}

void GateBounce::OnUpdate() {
    gate->transform().SetLocalPosition(PositionAt(engine::Time::time()));
}

}  // namespace game
