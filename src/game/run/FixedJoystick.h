// FixedJoystick: the on-screen joystick whose centre stays where it was placed.
#pragma once

#include "engine/input/JoystickBase.h"

namespace game {

class FixedJoystick : public engine::JoystickBase {
public:
    FixedJoystick() { kind = engine::JoystickKind::Fixed; }
};

}  // namespace game
