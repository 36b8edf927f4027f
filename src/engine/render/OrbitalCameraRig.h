// A camera stage that circles a target: a horizontal angle, a distance and a height above the
// target, always looking at it. Menus spin it; the shelter lets the player turn it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {

// Angle 0 puts the rig behind the target (toward -z); positive angles turn it clockwise seen from
// above (90: on the target's -x side). Placed in OnLateUpdate, after the target moved; does
// nothing without a target.
class OrbitalCameraRig : public Component {
public:
    Ref<SceneObject> target;
    float radius = 10.0f;
    float height = 3.0f;

    // Degrees in (-360, 360): set values wrap by 360 keeping their sign, so spinning backwards
    // reads as negative angles.
    float horizontalAxis() const { return horizontalAxis_; }
    void SetHorizontalAxis(float degrees);

    // Where the rig stands for the current angle; the rig's own position without a target.
    [[nodiscard]] Vector3 OrbitPosition() const;
    // Moves onto the orbit and looks at the target now.
    void Place();

    void OnLateUpdate() override { Place(); }

private:
    float horizontalAxis_ = 0;
};

}  // namespace engine
