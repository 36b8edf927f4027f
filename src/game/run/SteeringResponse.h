// SteeringResponse: how the run's one-finger steering answers the finger, frame by frame. It holds
// the rates PlayerController smooths and eases with, and what they add up to for a finger that
// slides steadily, so that whoever moves a finger for the player (a bot, a tutorial hand) plans
// with the very numbers the controller steers with.
//
// Per frame of dt seconds: the smoothed finger closes all but PositionLag(dt) of its gap to the
// finger, and that closing is the frame's movement; the movement is low-passed by
// MovementBlend(dt); the lateral offset eases by OffsetEasing(dt) toward itself plus
// sensitivity x the low-passed movement; the model's yaw eases by YawEasing(dt).
#pragma once

namespace game {

class SteeringResponse {
public:
    SteeringResponse() = delete;

    // Rates of the two smoothings and of the offset and yaw easing, per second.
    static constexpr float kPositionSmoothing = 5.0f;
    static constexpr float kMovementSmoothing = 7.0f;
    static constexpr float kOffsetEasing = 33.0f;
    static constexpr float kYawEasing = 10.0f;

    // clamp01(5 dt): the share of the gap the smoothed finger keeps each frame.
    [[nodiscard]] static float PositionLag(float dt);
    // clamp01(7 dt): how far the low-passed movement goes toward this frame's movement.
    [[nodiscard]] static float MovementBlend(float dt);
    // clamp01(33 dt): how far the offset goes toward its target each frame.
    [[nodiscard]] static float OffsetEasing(float dt);
    // clamp01(10 dt): how far the yaw goes toward its target each frame.
    [[nodiscard]] static float YawEasing(float dt);

    // Lateral offset gained per screen width of steady finger movement, at frames of `dt` seconds
    // and the given sensitivity (bounds aside). A steady slide leaves a / (1 - a) of each frame's
    // step as the frame's movement (a = PositionLag); from a = 1 on the smoothed finger no longer
    // follows at all and a step counts whole. It shrinks about as dt squared: at 240 frames a
    // second the same slide steers some sixteen times less than at 60.
    [[nodiscard]] static float OffsetPerScreen(float sensitivity, float dt);
};

}  // namespace game
