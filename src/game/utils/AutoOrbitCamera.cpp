#include "game/utils/AutoOrbitCamera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

void AutoOrbitCamera::OnCreate() {
    rig_ = object().GetComponent<engine::OrbitalCameraRig>();
}

void AutoOrbitCamera::OnUpdate() {
    // The rig keeps the angle within a turn itself.
    engine::OrbitalCameraRig& rig = *rig_;
    rig.SetHorizontalAxis(rig.horizontalAxis() + speed * engine::Time::deltaTime());
}

}  // namespace game
