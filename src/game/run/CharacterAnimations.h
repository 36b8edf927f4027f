// CharacterAnimations: drives a character's animator from how fast it moves (a forward and a
// side speed parameter, smoothed) and gives designers named switches for the animator's flags.
#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsBody.h"
#include "game/run/TransformVelocity.h"

namespace game {

// Where the character's velocity comes from.
enum class VelocityMode { Transform = 0, PhysicsBody = 1, Custom = 2 };

class CharacterAnimations : public engine::Component {
public:
    VelocityMode velocityMode = VelocityMode::Transform;
    engine::Ref<TransformVelocity> transformVelocity;  // read in Transform mode
    engine::Ref<engine::PhysicsBody> body;             // read in PhysicsBody mode
    engine::Vector3 customLocalVelocity;               // read in Custom mode (local axes)
    engine::Ref<engine::Animator> animator;            // may be empty: then nothing is driven
    float maxForwardSpeed = 10;                        // the forward speed that reads as 1
    float maxSideSpeed = 5;                            // the side speed that reads as +-1
    // Limits of how fast each parameter may change (see Smooth).
    float forwardSpeedDamping = 2;
    float sideSpeedDamping = 2;
    std::string forwardSpeedParameter = "ForwardSpeed";
    std::string sideSpeedParameter = "SideSpeed";

    VelocityMode GetVelocityMode() const { return velocityMode; }
    void SetVelocityMode(VelocityMode mode) { velocityMode = mode; }
    float MaxForwardSpeed() const { return maxForwardSpeed; }
    void SetMaxForwardSpeed(float v) { maxForwardSpeed = v; }
    float MaxSideSpeed() const { return maxSideSpeed; }
    void SetMaxSideSpeed(float v) { maxSideSpeed = v; }

    // One frame of the parameters' smoothing: a critically damped step whose smoothing time is
    // the frame itself and whose speed starts at rest, so it closes 19/34 of the gap but moves
    // at most 19/34 x damping per second.
    [[nodiscard]] static float Smooth(float current, float target, float damping, float dt);
    // The parameter values a local velocity aims at: forward in [0, 1] (backwards reads 0), side
    // in [-1, 1]; a maximum of 0 or less gives 0.
    [[nodiscard]] float ForwardTarget(engine::Vector3 localVelocity) const;
    [[nodiscard]] float SideTarget(engine::Vector3 localVelocity) const;
    // The velocity the current mode reads, along the character's own axes (x sideways, z
    // forward); zero for a mode value outside the names.
    [[nodiscard]] engine::Vector3 LocalVelocity() const;

    // The switches: each sets its animator parameter, or does nothing without an animator.
    void Attack();  // trigger "Attack"
    void SetWin(bool value);
    void SetDead(bool value);
    void SetDancing(bool value);
    void SetGrounded(bool value);
    // Hands the character over to `a`, which first takes the current animator's flags, emotion
    // and speeds so the new one carries on where the old one was.
    void SetAnimator(engine::Ref<engine::Animator> a);

    // The speed parameters' names become ids once; they are not looked up by name each frame.
    void OnCreate() override;
    // Moves both speed parameters one smoothing step toward their targets. A frame whose time
    // does not advance (a paused game, a freeze frame) leaves them as they are.
    void OnUpdate() override;

private:
    int forwardId_ = 0;
    int sideId_ = 0;
};

}  // namespace game
