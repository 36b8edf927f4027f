// Field and operation names are the C++ member names, so content reads like the code.
#include "game/utils/UtilsTypes.h"

#include "game/utils/AnimationEvents.h"
#include "game/utils/AnimationSoundEvents.h"
#include "game/utils/AutoOrbitCamera.h"
#include "game/utils/CollisionEnterListener.h"
#include "game/utils/InitializableAssetReference.h"
#include "game/utils/InvokeAfterDelay.h"
#include "game/utils/TriggerEnterListener.h"
#include "game/utils/TriggerExitListener.h"

namespace game {

// Each type goes in under the string name that content uses, with its fields and operations bound
// to member pointers. Changing a string cuts off content that still uses the old one.
void RegisterUtilsTypes(engine::TypeRegistry& r) {
    // Animation clips reach these through their events' operation names.
    r.AddComponent<AnimationEvents>("AnimationEvents")
        .Field("onEventPlayed", &AnimationEvents::onEventPlayed)
        .Field("debug", &AnimationEvents::debug)
        .Operation("PlayEvent", &AnimationEvents::PlayEvent);
    // PlaySound is bound only so that a clip's event can find it by name; the component has no
    // fields to fill.
    r.AddComponent<AnimationSoundEvents>("AnimationSoundEvents")
        .Operation("PlaySound", &AnimationSoundEvents::PlaySound);

    // The contact relays share the tags field and its filter.
    r.AddComponent<TriggerEnterListener>("TriggerEnterListener")
        .Field("onEnter", &TriggerEnterListener::onEnter)
        .Field("tags", &TriggerEnterListener::tags);
    // The event field here is onExit, so content for an enter relay doesn't fit by changing the
    // type name alone.
    r.AddComponent<TriggerExitListener>("TriggerExitListener")
        .Field("onExit", &TriggerExitListener::onExit)
        .Field("tags", &TriggerExitListener::tags);
    // onEnter has the trigger relay's name but carries a collision record, not a collider pointer.
    r.AddComponent<CollisionEnterListener>("CollisionEnterListener")
        .Field("onEnter", &CollisionEnterListener::onEnter)
        .Field("tags", &CollisionEnterListener::tags);

    // Call raises onDelayOver at once and leaves a running delay alone, so onDelayOver is raised
    // again when that delay ends.
    r.AddComponent<InvokeAfterDelay>("InvokeAfterDelay")
        .Field("delay", &InvokeAfterDelay::delay)
        .Field("onDelayOver", &InvokeAfterDelay::onDelayOver)
        .Operation("Call", &InvokeAfterDelay::Call);

    // Init is bound so that a wired event can call it; the check looks at the same list at load.
    r.AddComponent<InitializableAssetReference>("InitializableAssetReference")
        .Field("references", &InitializableAssetReference::references)
        .Operation("Init", &InitializableAssetReference::Init)
        .CheckOnObject(&InitializableAssetReference::CheckReferences);

    r.AddComponent<AutoOrbitCamera>("AutoOrbitCamera")
        .Field("speed", &AutoOrbitCamera::speed)
        .CheckOnObject([](const engine::ContentObject& object, const engine::ContentFields&,
                          engine::DecodeContext& ctx) {
            // OnUpdate dereferences the rig on every frame without a test, so a missing one is
            // reported at load.
            if (!object.HasComponent("", "OrbitalCameraRig"))
                ctx.Error(
                    "AutoOrbitCamera turns the OrbitalCameraRig of its own object; add one "
                    "beside it");
        });
}

}  // namespace game
