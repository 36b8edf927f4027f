// The transform shortcuts: each is a getter/setter pair over the generic tween.
#include "engine/tween/Tweens.h"

#include "engine/core/SceneObject.h"

namespace engine::Tweens {

namespace {
// Returns a reference into the caller's vector, so assigning to the result changes that component
// in place. Anything other than X or Y selects z.
float& AxisOf(Vector3& v, Axis axis) {
    return axis == Axis::X ? v.x : axis == Axis::Y ? v.y : v.z;
}
// Taking the vector by value gives AxisOf a modifiable object to bind to, which the temporary
// returned by a getter could not be.
float ComponentOf(Vector3 v, Axis axis) {
    return AxisOf(v, axis);
}
}  // namespace

Tween& Move(Transform& transform, Vector3 to, float duration) {
    // The lambdas run after this call has returned, so they copy a pointer to the transform and
    // refer to nothing on this stack frame. The transform must outlive them, hence the binding to
    // its object.
    Transform* t = &transform;
    return To(
        t->object(), [t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); }, to,
        duration);
}

Tween& MoveLocal(Transform& transform, Vector3 to, float duration) {
    Transform* t = &transform;
    return To(
        t->object(), [t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); },
        to, duration);
}

Tween& MoveAxis(Transform& transform, Axis axis, float to, float duration) {
    Transform* t = &transform;
    return To(
        t->object(), [t, axis] { return ComponentOf(t->position(), axis); },
        [t, axis](float x) {
            // Reading the whole position anew at each step lets tweens on different axes run
            // together: with Y going to 5 and the position now at (1, 2, 3), this writes (1, 5,
            // 3). A stored starting vector would undo the other axes' movement.
            Vector3 p = t->position();
            AxisOf(p, axis) = x;
            t->SetPosition(p);
        },
        to, duration);
}

Tween& MoveLocalAxis(Transform& transform, Axis axis, float to, float duration) {
    Transform* t = &transform;
    return To(
        t->object(), [t, axis] { return ComponentOf(t->localPosition(), axis); },
        [t, axis](float x) {
            // The same read, replace and write as in MoveAxis, but in the parent's space
            // throughout; mixing local and world positions here would make the object jump under a
            // moved parent.
            Vector3 p = t->localPosition();
            AxisOf(p, axis) = x;
            t->SetLocalPosition(p);
        },
        to, duration);
}

Tween& Scale(Transform& transform, Vector3 to, float duration) {
    Transform* t = &transform;
    return To(
        t->object(), [t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, to,
        duration);
}

Tween& Rotate(Transform& transform, Quaternion to, float duration) {
    Transform* t = &transform;
    return To(
        t->object(), [t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, to,
        duration);
}

Tween& RotateLocal(Transform& transform, Quaternion to, float duration) {
    Transform* t = &transform;
    return To(
        t->object(), [t] { return t->localRotation(); },
        [t](Quaternion q) { t->SetLocalRotation(q); }, to, duration);
}

Tween& Rotate(Transform& transform, Vector3 euler, float duration, RotateMode mode) {
    // Passing a Quaternion selects the other overload, so this does not recurse. From 350 degrees
    // to 10 about one axis, Fast turns 20 degrees forward.
    if (mode == RotateMode::Fast) return Rotate(transform, Quaternion::Euler(euler), duration);
    Transform* t = &transform;
    // Here the three angles are interpolated as plain numbers, so 350 to 10 runs back through 340
    // degrees, while 350 to 370 goes 20 forward.
    return To(
        t->object(), [t] { return t->eulerAngles(); }, [t](Vector3 e) { t->SetEulerAngles(e); },
        euler, duration);
}

Tween& RotateLocal(Transform& transform, Vector3 euler, float duration, RotateMode mode) {
    if (mode == RotateMode::Fast) return RotateLocal(transform, Quaternion::Euler(euler), duration);
    Transform* t = &transform;
    return To(
        t->object(), [t] { return t->localEulerAngles(); },
        [t](Vector3 e) { t->SetLocalEulerAngles(e); }, euler, duration);
}

Tween& PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato,
                  float elasticity) {
    // A punch has no end value to pass, so this goes to TweenSystem::Punch directly instead of
    // through To.
    Transform* t = &transform;
    return TweenSystem::Current().Punch(
        t->object(), [t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); },
        punch, duration, vibrato, elasticity);
}

int Kill(const Object& target, bool complete) {
    return TweenSystem::Current().Kill(target, complete);
}

// Tweens are bound to objects, not to transforms, so this also kills those started on the same
// object by other shortcuts, such as a Delay.
int Kill(const Transform& transform, bool complete) {
    return Kill(transform.object(), complete);
}

int Count(const Object& target) {
    return TweenSystem::Current().CountOf(target);
}

}  // namespace engine::Tweens
