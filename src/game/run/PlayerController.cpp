/*
 * Turns pointer movement into a lateral offset on the main follower and a yaw on the character
 * model. Each enabled frame, OnUpdate measures how far the pointer runs ahead of a lagging copy of
 * itself, smooths that difference and hands it to MoveHorizontal and ControlRotation. The
 * game-state handlers switch the follower and this component on and off together, while canMove
 * separately gates only the applying of the input. The ending takes over the same root with
 * tweens: Ending_Move, then EndingMove2, then a wait that requests the final state.
 */
#include "game/run/PlayerController.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/ending/EndingManager.h"
#include "game/levels/StateTransitionManager.h"
#include "game/presentation/PlayerSettings.h"
#include "game/run/Player.h"
#include "game/run/SteeringResponse.h"

namespace game {

void PlayerController::OnLevelLoaded() {
    mainFollower->followSpeed = 0;
    mainFollower->SetEnabled(false);
    SetEnabled(false);
}

void PlayerController::OnGameEnter() {
    SetEnabled(true);
    mainFollower->SetEnabled(true);
    mainFollower->followSpeed = characterForwardSpeed->Value();
}

void PlayerController::OnWinEnter() {
    mainFollower->SetEnabled(false);
    mainFollower->followSpeed = 0;
    SetEnabled(false);
}

void PlayerController::OnLoseEnter() {
    OnWinEnter();
}

void PlayerController::OnEndSequenceReached() {
    OnWinEnter();
}

namespace {
constexpr float kEndingMoveSeconds = 0.5f;
constexpr float kEndingWaitSeconds = 3.5f;
}  // namespace

void PlayerController::Ending_Move() {
    canMove = false;
    // Both followers drive the same root as the tweens below, so they are stopped first; otherwise
    // the two would compete for its position.
    mainFollower->SetEnabled(false);
    plainFollower->SetEnabled(false);
    const engine::Transform& point = EndingManager::Instance().transform();
    engine::Transform& root = transform();
    engine::Tweens::RotateLocal(root, point.eulerAngles(), kEndingMoveSeconds,
                                engine::RotateMode::Fast)
        .SetEase(engine::Ease::OutBack);
    engine::Tweens::RotateLocal(playerArtTransform->transform(), engine::Vector3::zero(),
                                kEndingMoveSeconds, engine::RotateMode::Fast);
    // The walk and both turns last equally long, so one completion callback, on the walk, is
    // enough to start the dog's animation.
    engine::Tweens::Move(root, point.position(), kEndingMoveSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([] { Player::Instance()->_currentDogRunningObject->SetEndingAnimation(); });
}

void PlayerController::EndingMove2() {
    // Always along the world's forward axis, not the point's facing.
    const engine::Vector3 to =
        EndingManager::Instance().transform().position() + engine::Vector3::forward();
    engine::Tweens::Move(transform(), to, kEndingMoveSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] {
            Player::Instance()->_currentDogRunningObject->SetEndingAnimation2();
            StartRoutine(EndingWait());
        });
}

engine::Routine PlayerController::EndingWait() {
    co_await engine::WaitSeconds(kEndingWaitSeconds);
    StateTransitionManager::Instance().SetState(States::Ending);
}

void PlayerController::AttachToSpline(engine::SplinePath& track) {
    mainFollower->SetEnabled(true);
    mainFollower->SetPath(&track);
    track.Rebuild();
}

void PlayerController::MoveTo(double percent, bool resetArtRotation) {
    engine::SplineFollower& follower = *mainFollower;
    follower.SetEnabled(true);
    // The offset goes first so the placement below is already the centred one.
    follower.motionOffset = engine::Vector2::zero();
    follower.SetPercent(percent);
    if (resetArtRotation)
        playerArtTransform->transform().SetLocalRotation(engine::Quaternion::identity());
}

engine::Vector2 PlayerController::GetNormalisedMousePosition() const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) throw engine::NullReferenceError("PlayerController: the scene has no camera");
    // The pointer's last position stands in when nothing is reported as a touch.
    const engine::Vector2 pixels =
        engine::Input::touchCount() > 0
            ? engine::Input::GetTouch(0).position
            : engine::Vector2{engine::Input::mousePosition().x, engine::Input::mousePosition().y};
    // Dividing by the camera's size makes a swipe count the same at any resolution: pixel 540 of a
    // 1080-wide view gives 0.5.
    return {pixels.x / static_cast<float>(camera->pixelWidth()),
            pixels.y / static_cast<float>(camera->pixelHeight())};
}

float PlayerController::steeringSensitivity() const {
    return horizontalInputSensitivity * PlayerSettings::steeringSensitivity();
}

void PlayerController::MoveHorizontal(float input) {
    engine::SplineFollower& follower = *mainFollower;
    const engine::Vector2 offset = follower.motionOffset;
    // The target is relative to the present offset, so zero input inside the bounds makes it equal
    // to that offset and the runner holds its line. With offset 1.0, a step of 0.2 and k = 0.5,
    // the target is 1.2 and the new offset 1.1.
    float target = offset.x + steeringSensitivity() * input;
    target = std::min(target, furthestRightOffset);
    target = std::max(target, furthestLeftOffset);
    const float k = SteeringResponse::OffsetEasing(engine::Time::deltaTime());
    follower.motionOffset = {offset.x + (target - offset.x) * k, offset.y + (0.0f - offset.y) * k};
}

void PlayerController::ControlRotation(float offsetAmplitude) {
    engine::Transform& art = playerArtTransform->transform();
    // With rotationSpeed 2 and an amplitude of 0.01 the yaw asked for is 20 degrees, before the
    // clamp.
    const float yaw =
        engine::Mathf::Clamp(rotationSpeed * 1000.0f * offsetAmplitude, minRotationY, maxRotationY);
    const engine::Quaternion current = art.localRotation();
    const engine::Vector3 euler = current.eulerAngles();
    const engine::Quaternion target = engine::Quaternion::Euler(euler.x, yaw, euler.z);
    art.SetLocalRotation(engine::Quaternion::Lerp(
        current, target, SteeringResponse::YawEasing(engine::Time::deltaTime())));
}

void PlayerController::OnStart() {
    engine::Input::SetMultiTouchEnabled(false);
}

void PlayerController::OnUpdate() {
    const float dt = engine::Time::deltaTime();
    if (engine::Input::GetMouseButtonDown(0)) {
        const engine::Vector2 p = GetNormalisedMousePosition();
        // A press moves the smoothed position straight to the finger. Without this, lifting at 0.2
        // and touching again at 0.8 would count as a swipe of 0.6.
        _lastX = p.x;
        currentMousePos = {p.x, p.y, 0};
    }
    // With no button held, the last seen position stands in; the smoothed one catches up with it,
    // and the movement fades out.
    float cx = currentMousePos.x;
    if (engine::Input::GetMouseButton(0)) {
        const engine::Vector2 p = GetNormalisedMousePosition();
        cx = p.x;
        currentMousePos = {p.x, p.y, 0};
    }
    // PositionLag is the share of the gap that remains. With cx = 0.6, _lastX = 0.5 and a lag of
    // 0.8, smoothed is 0.52 and deltaX 0.08.
    const float smoothed = cx + (_lastX - cx) * SteeringResponse::PositionLag(dt);
    deltaX = cx - smoothed;
    _lastX = smoothed;
    deltaXLerp = deltaXLerp + (deltaX - deltaXLerp) * SteeringResponse::MovementBlend(dt);
    // Tested after the smoothing, so when steering is allowed again it continues from the finger's
    // present movement and not from a stale one.
    if (!canMove) return;
    MoveHorizontal(deltaXLerp);
    if (rotatePlayerTowardsDirection) ControlRotation(deltaXLerp * 0.5f);
}

}  // namespace game
