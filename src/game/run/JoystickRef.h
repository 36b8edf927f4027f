// JoystickRef: the data asset through which components reach the scene's on-screen joystick;
// the joystick puts itself here when first active.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"

namespace game {

class CustomJoystick;

class JoystickRef : public engine::Asset {
public:
    // Empty until a joystick registers, and again once it is destroyed.
    engine::Ref<CustomJoystick> joystick;
};

}  // namespace game
