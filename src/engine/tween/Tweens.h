// Shortcuts that start tweens on the current engine's TweenSystem (added on first use). The
// transform shortcuts bind their tween to the transform's scene object, so destroying the object
// stops them. Shortcuts for other targets (materials, UI) are one line each over Tweens::To:
//
//   Tween& Fade(CanvasGroup& g, float alpha, float duration) {
//       return Tweens::To(g, [&g] { return g.alpha; }, [&g](float a) { g.alpha = a; }, alpha,
//       duration);
//   }
//
// See Tween.h for settings, timing and lifetime; every call here throws NullReferenceError when
// no engine runs.
#pragma once

#include <utility>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

enum class Axis : uint8_t { X, Y, Z };

namespace Tweens {

// A tween of any float, Vector2, Vector3, Color or Quaternion property of `target`, read
// through `get` when the delay is over and written through `set` (see TweenSystem::To).
template <class T, class Get, class Set>
Tween& To(Object& target, Get&& get, Set&& set, T end, float duration) {
    return TweenSystem::Current().To<T>(target, std::forward<Get>(get), std::forward<Set>(set), end,
                                        duration);
}

// A value carried by the tween itself, from `from` to `to`, handed to `set` at every step (a
// counting label, say). Bound to `target` like any other tween.
template <class T, class Set>
Tween& Value(Object& target, T from, T to, float duration, Set&& set) {
    return To<T>(
        target, [from] { return from; }, std::forward<Set>(set), to, duration);
}

// A tween that only waits `seconds` (with the settings and callbacks of any tween: OnComplete,
// SetDelay, time scale), bound to `target`, so it goes with it.
inline Tween& Delay(Object& target, float seconds) {
    return Value<float>(target, 0.f, 1.f, seconds, [](float) {});
}

// World position, local position, or one axis of either (the other axes stay as they are at
// each step, so other code may move them meanwhile).
Tween& Move(Transform& transform, Vector3 to, float duration);
Tween& MoveLocal(Transform& transform, Vector3 to, float duration);
Tween& MoveAxis(Transform& transform, Axis axis, float to, float duration);
Tween& MoveLocalAxis(Transform& transform, Axis axis, float to, float duration);
inline Tween& MoveX(Transform& t, float to, float d) {
    return MoveAxis(t, Axis::X, to, d);
}
inline Tween& MoveY(Transform& t, float to, float d) {
    return MoveAxis(t, Axis::Y, to, d);
}
inline Tween& MoveZ(Transform& t, float to, float d) {
    return MoveAxis(t, Axis::Z, to, d);
}
inline Tween& MoveLocalX(Transform& t, float to, float d) {
    return MoveLocalAxis(t, Axis::X, to, d);
}
inline Tween& MoveLocalY(Transform& t, float to, float d) {
    return MoveLocalAxis(t, Axis::Y, to, d);
}
inline Tween& MoveLocalZ(Transform& t, float to, float d) {
    return MoveLocalAxis(t, Axis::Z, to, d);
}

// Local scale, to a vector or uniformly.
Tween& Scale(Transform& transform, Vector3 to, float duration);
inline Tween& Scale(Transform& t, float to, float d) {
    return Scale(t, Vector3{to, to, to}, d);
}

// World or local rotation to Euler angles (degrees), turning the shortest way (Fast) or through
// the angles given (Euler: from the current Euler angles, each in [0, 360), to `euler`), or to a
// rotation, the shortest way.
Tween& Rotate(Transform& transform, Vector3 euler, float duration,
              RotateMode mode = RotateMode::Fast);
Tween& Rotate(Transform& transform, Quaternion to, float duration);
Tween& RotateLocal(Transform& transform, Vector3 euler, float duration,
                   RotateMode mode = RotateMode::Fast);
Tween& RotateLocal(Transform& transform, Quaternion to, float duration);

// Shakes the local scale by `punch` and ends exactly on the scale it started from (see
// TweenSystem::Punch).
Tween& PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                  float elasticity = 1);

// Kills every tween bound to `target` (for a transform, to its object); returns how many.
int Kill(const Object& target, bool complete = false);
int Kill(const Transform& transform, bool complete = false);
// Active tweens bound to `target`.
int Count(const Object& target);

}  // namespace Tweens
}  // namespace engine
