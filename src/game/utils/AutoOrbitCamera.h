// AutoOrbitCamera: spins the orbiting camera rig on its object at a steady rate, in scaled time
// (a paused game holds the camera still).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/OrbitalCameraRig.h"

namespace game {

class AutoOrbitCamera : public engine::Component {
public:
    float speed = 60;  // degrees per second; negative turns the other way

    // Finds the rig on the same object.
    void OnCreate() override;
    // The rig's angle moves on by speed x frame time, wrapped by 360 keeping its sign. Without a
    // rig, the engine's null-reference error.
    void OnUpdate() override;

private:
    engine::Ref<engine::OrbitalCameraRig> rig_;
};

}  // namespace game
