#include "game/utils/AutoOrbitCamera.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

void AutoOrbitCamera::OnCreate() {
    rig_ = object().GetComponent<engine::OrbitalCameraRig>();
}

void AutoOrbitCamera::OnUpdate() {
    engine::OrbitalCameraRig& rig = *rig_;
    rig.SetHorizontalAxis(
        std::fmod(rig.horizontalAxis() + speed * engine::Time::deltaTime(), 360.0f));
}

}  // namespace game
