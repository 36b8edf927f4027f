// A jiggle bone: an ear, a tail or a tongue that trails behind its parent's motion on a damped
// spring and settles back to its rest pose when the parent holds still.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// The rest pose is the object's local position and rotation when the component is enabled; it is
// put back exactly when the component is disabled. Simulated in OnLateUpdate, after whatever moved
// the parent this frame, in scaled time (frozen at time scale 0).
class SecondaryMotionBone : public Component {
public:
    float stiffness = 150.0f;      // pull back toward rest, per second squared
    float damping = 12.0f;         // loss of speed, per second
    float rotationFollow = 15.0f;  // rate at which the rotation catches up, per second
    float maxOffset = 0.5f;        // furthest the bone may trail its rest point (0: no limit)

    // Snaps to the rest pose and forgets the motion (after a teleport of the parent, say).
    void ResetToRest();
    Vector3 restLocalPosition() const { return restPosition_; }
    Quaternion restLocalRotation() const { return restRotation_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    Vector3 RestWorldPosition() const;
    Quaternion RestWorldRotation() const;

    Vector3 restPosition_;
    Quaternion restRotation_;
    Vector3 position_;  // simulated, world space
    Vector3 velocity_;
    Quaternion rotation_;
};

}  // namespace engine
