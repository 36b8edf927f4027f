/*
 * Turns an angle, radius and height into a position around the target, then aims the rig at it.
 */
#include "engine/render/OrbitalCameraRig.h"

#include <cmath>

namespace engine {

void OrbitalCameraRig::SetHorizontalAxis(float degrees) {
    // 450 becomes 90 and -370 becomes -10; NaN or infinity becomes 0, keeping the orbit position
    // finite.
    horizontalAxis_ = std::isfinite(degrees) ? std::fmod(degrees, 360.0f) : 0.0f;
}

Vector3 OrbitalCameraRig::OrbitPosition() const {
    SceneObject* t = target.get();
    if (!t) return transform().position();
    return t->transform().position() +
           Quaternion::Euler(0, horizontalAxis_, 0) * Vector3(0, height, -radius);
}

void OrbitalCameraRig::Place() {
    SceneObject* t = target.get();
    if (!t) return;
    transform().SetPosition(OrbitPosition());
    transform().LookAt(t->transform().position());
}

}  // namespace engine
