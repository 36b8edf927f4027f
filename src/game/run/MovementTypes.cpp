// Field and operation names are the C++ member names, so content reads like the code.
// (MoveTo takes two arguments, which wiring can't give; code calls it.)
#include "game/run/MovementTypes.h"

#include "game/run/CustomJoystick.h"
#include "game/run/FixedJoystick.h"
#include "game/run/JoystickController.h"
#include "game/run/JoystickRef.h"
#include "game/run/PlayerController.h"

namespace game {

// Each string is the name content uses, paired with the member it reaches. Renaming a member only
// needs its pointer changed here, while changing a string also affects content that uses the old
// name.
void RegisterMovementTypes(engine::TypeRegistry& r) {
    using C = PlayerController;
    // Fields are set as data and operations are called through wiring, so a new member stays out
    // of content's reach until it is added to this chain.
    r.AddComponent<C>("PlayerController")
        .Field("horizontalInputSensitivity", &C::horizontalInputSensitivity)
        .Field("characterForwardSpeed", &C::characterForwardSpeed)
        .Field("mainFollower", &C::mainFollower)
        .Field("plainFollower", &C::plainFollower)
        .Field("furthestLeftOffset", &C::furthestLeftOffset)
        .Field("furthestRightOffset", &C::furthestRightOffset)
        .Field("playerArtTransform", &C::playerArtTransform)
        .Field("rotatePlayerTowardsDirection", &C::rotatePlayerTowardsDirection)
        .Field("rotationSpeed", &C::rotationSpeed)
        .Field("minRotationY", &C::minRotationY)
        .Field("maxRotationY", &C::maxRotationY)
        .Field("canMove", &C::canMove)
        .Operation("OnLevelLoaded", &C::OnLevelLoaded)
        .Operation("OnGameEnter", &C::OnGameEnter)
        .Operation("OnWinEnter", &C::OnWinEnter)
        .Operation("OnLoseEnter", &C::OnLoseEnter)
        .Operation("OnEndSequenceReached", &C::OnEndSequenceReached)
        .Operation("Ending_Move", &C::Ending_Move)
        .Operation("EndingMove2", &C::EndingMove2)
        .Operation("AttachToSpline", &C::AttachToSpline);

    // Registered as an asset, unlike the components around it: it belongs to no scene object, and
    // components share it by reference.
    r.AddAsset<JoystickRef>("JoystickRef").Field("joystick", &JoystickRef::joystick);
    using J = CustomJoystick;
    // The unary plus on the ResetInput lambda turns it into a plain function pointer that receives
    // the joystick as its argument.
    r.AddComponent<J>("CustomJoystick")
        .Field("kind", &J::kind)
        .Field("fixedCentre", &J::fixedCentre)
        .Field("handleRange", &J::handleRange)
        .Field("deadZone", &J::deadZone)
        .Field("joystickRef", &J::joystickRef)
        .Field("background", &J::background)
        .Field("handle", &J::handle)
        .Field("backgroundInactiveColor", &J::backgroundInactiveColor)
        .Field("backgroundActiveColor", &J::backgroundActiveColor)
        .Field("handleInactiveColor", &J::handleInactiveColor)
        .Field("handleActiveColor", &J::handleActiveColor)
        .Field("inactivePos", &J::inactivePos)
        .Field("activated", &J::activated)
        .Field("triggerImage", &J::triggerImage)
        .Operation("Hide", &J::Hide)
        .Operation("Show", &J::Show)
        .Operation("Enable", &J::Enable)
        .Operation("Disable", &J::Disable)
        .Operation(
            "ResetInput", +[](J& j) { j.ResetInput(); });
    // The kind field is left out here, though CustomJoystick has it, because the constructor
    // already sets it to Fixed.
    r.AddComponent<FixedJoystick>("FixedJoystick")
        .Field("fixedCentre", &FixedJoystick::fixedCentre)
        .Field("handleRange", &FixedJoystick::handleRange)
        .Field("deadZone", &FixedJoystick::deadZone)
        .Operation(
            "ResetInput", +[](FixedJoystick& j) { j.ResetInput(); });

    using F = JoystickController;
    // The velocity, input direction and facing are left out because they are working state of the
    // update steps. Setting the active field directly only flips the flag, while the
    // ActiveController operation also resets the joystick's input.
    r.AddComponent<F>("JoystickController")
        .Field("joystickRef", &F::joystickRef)
        .Field("speed", &F::speed)
        .Field("active", &F::active)
        .Operation("ActiveController", &F::ActiveController)
        .Operation("DeactiveController", &F::DeactiveController);
}

}  // namespace game
