/*
 * Turns per-second rates into per-frame shares, clamped to 0 to 1 so that a long frame can't
 * overshoot, and combines PositionLag and OffsetEasing into a planning figure.
 */
#include "game/run/SteeringResponse.h"

#include "engine/math/Math.h"

namespace game {

float SteeringResponse::PositionLag(float dt) {
    return engine::Mathf::Clamp01(kPositionSmoothing * dt);
}

float SteeringResponse::MovementBlend(float dt) {
    return engine::Mathf::Clamp01(kMovementSmoothing * dt);
}

float SteeringResponse::OffsetEasing(float dt) {
    return engine::Mathf::Clamp01(kOffsetEasing * dt);
}

float SteeringResponse::YawEasing(float dt) {
    return engine::Mathf::Clamp01(kYawEasing * dt);
}

float SteeringResponse::OffsetPerScreen(float sensitivity, float dt) {
    const float a = PositionLag(dt);
    // At 60 frames a second a is about 0.083 and kept about 0.091. From 0.99 on the division is
    // skipped, since 1 - a nears 0.
    const float kept = a < 0.99f ? a / (1.0f - a) : 1.0f;
    return sensitivity * OffsetEasing(dt) * kept;
}

}  // namespace game
