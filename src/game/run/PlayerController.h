// PlayerController: one-finger steering along the track. Each frame the finger's horizontal
// position (in screen fractions) is smoothed twice into deltaXLerp, which moves the main
// follower's lateral offset within [furthestLeftOffset, furthestRightOffset] and, when asked,
// yaws the character model toward the steering. Resting or lifting the finger lets the offset
// come to a stop where it is; nothing pulls it back to the centre. The rates of the smoothings and
// easings are SteeringResponse's.
//
// "The steering step enabled" is this component's enabled flag: OnLevelLoaded and the win and
// fail states switch it off, the in-game state on. While it is disabled the finger is not read
// at all; while it is enabled but canMove is false, the finger is followed (deltaX, deltaXLerp)
// without moving the offset or the model.
//
// A desktop mouse steers exactly like a finger: the engine reports its press as touch 0 and
// mouse button 0.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSingleton.h"
#include "engine/math/Math.h"
#include "engine/track/SplineFollower.h"
#include "engine/track/SplinePath.h"
#include "game/framework/FloatScriptableData.h"

namespace game {

class PlayerController : public engine::SceneSingleton<PlayerController> {
public:
    // Lateral offset gained per unit of smoothed finger movement.
    float horizontalInputSensitivity = 0.03f;
    // Follow speed along the track, read when the in-game state is entered.
    engine::Ref<FloatScriptableData> characterForwardSpeed;
    // Moves the character root along the track; its lateral motion offset is the steering.
    engine::Ref<engine::SplineFollower> mainFollower;
    // The root's second follower, without offset (the ending moves along it).
    engine::Ref<engine::SplineFollower> plainFollower;
    float furthestLeftOffset = 0;
    float furthestRightOffset = 0;
    // The character model, yawed toward the steering.
    engine::Ref<engine::SceneObject> playerArtTransform;
    bool rotatePlayerTowardsDirection = false;
    // Yaw degrees per unit of smoothed movement, divided by 1000.
    float rotationSpeed = 0;
    float minRotationY = 0;
    float maxRotationY = 0;

    // Raw finger movement of this frame, in screen fractions.
    float deltaX = 0;
    // Smoothed finger position.
    float _lastX = 0;
    // Smoothed finger movement: the steering input.
    float deltaXLerp = 0;
    // Last finger position seen, in screen fractions (x, y, 0).
    engine::Vector3 currentMousePos;
    // Steering is applied only when true; Player.Move sets it.
    bool canMove = false;

    // Level loaded: the main follower stops (speed 0, disabled) and so does the steering step.
    void OnLevelLoaded();
    // In-game state entered: the steering step runs; the main follower is enabled at the
    // characterForwardSpeed follow speed.
    void OnGameEnter();
    // Win or fail state entered: the main follower is disabled at speed 0; the steering stops.
    void OnWinEnter();
    void OnLoseEnter();
    // The end of the track reached: the main follower stops and so does the steering step, as
    // in the win and fail states.
    void OnEndSequenceReached();
    // The ending's walk, from EndingManager::EndingTrigger: steering off, both followers
    // disabled, then over 0.5 s the root turns to the ending point's world orientation (local
    // rotation, the shortest way, out-back), the model's local rotation straightens to the
    // identity (the shortest way), and the root walks linearly to the point's world position;
    // at the end of the walk the carried dog turns round (DogRunningObject::SetEndingAnimation).
    void Ending_Move();
    // The step forward, when the dog has turned: the root walks linearly over 0.5 s to the
    // ending point's world position plus world +z (whatever way the point faces); then the dog
    // barks and the ending wait starts.
    void EndingMove2();
    // Waits 3.5 s of scaled time, then asks StateTransitionManager for the Ending state. It runs
    // on the controller's object, so the disabled steering step doesn't stop it.
    engine::Routine EndingWait();

    // Enables the main follower, binds it to `track` (back to its start) and rebuilds the track's
    // sampled form now.
    void AttachToSpline(engine::SplinePath& track);
    // Enables the main follower and places it at `percent` (0 start, 1 end; clamped) with no
    // lateral offset; with `resetArtRotation` the model's local rotation becomes the identity.
    void MoveTo(double percent, bool resetArtRotation);

    // The first touch's position in screen fractions of the main camera: (0, y) at the left
    // edge, (1, y) at the right. Without touches, the pointer's last position. Throws
    // NullReferenceError when there is no camera.
    [[nodiscard]] engine::Vector2 GetNormalisedMousePosition() const;
    // The lateral offset gained per unit of smoothed movement: horizontalInputSensitivity times
    // the player's steering sensitivity (PlayerSettings).
    [[nodiscard]] float steeringSensitivity() const;
    // Eases the lateral offset toward offset.x + steeringSensitivity() * input (kept
    // within the bounds; with inverted bounds the left one wins) and its y toward 0, both by
    // clamp01(dt * 33).
    void MoveHorizontal(float input);
    // Turns the model's local yaw toward rotationSpeed * 1000 * offsetAmplitude (clamped to
    // [minRotationY, maxRotationY]) by clamp01(dt * 10), keeping its x and z angles.
    void ControlRotation(float offsetAmplitude);

    // Only one finger is reported from here on.
    void OnStart() override;
    // The steering step.
    void OnUpdate() override;
};

}  // namespace game
