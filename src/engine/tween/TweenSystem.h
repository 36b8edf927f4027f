// The engine service that owns and steps every tween, once per frame after routines
// (Engine::Step's AfterUpdate). Game code reaches it through the Tweens:: shortcuts; systems and
// shortcuts for other kinds of targets build on To and Punch below.
//
// Storage: tweens live in a pool that grows to the most tweens alive at once (doubling, from
// kPooledAtStart made with the system) and is reused, so a steady frame allocates nothing. A
// tween's getter, setter and callbacks are stored once, at creation.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {

// An Object too, so that TweenHandles notice when the system is gone.
class TweenSystem : public System, public Object {
public:
    explicit TweenSystem(Engine& engine) : engine_(engine) { Reserve(kPooledAtStart); }
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The engine's tween system, added to it on first use. Add it at start-up when tweens may be
    // created from inside another system's step (adding a system while the engine steps its
    // systems is not safe).
    static TweenSystem& Of(Engine& engine);
    // Of(Engine::Current()); throws NullReferenceError when no engine runs.
    static TweenSystem& Current() { return Of(Engine::Current()); }

    // A tween of `target` from the getter's value (read when the delay is over) to `end` over
    // `duration` seconds, writing through the setter. T is float, Vector2, Vector3, Color or
    // Quaternion (quaternions turn the shortest way). The getter returns T; the setter takes T.
    template <class T, class Get, class Set>
    Tween& To(Object& target, Get&& get, Set&& set, T end, float duration) {
        using Traits = TweenTraits<T>;
        Tween& t = Create(target, Traits::kKind, duration);
        t.get_ = [g = std::forward<Get>(get)]() mutable {
            return Traits::Pack(static_cast<T>(g()));
        };
        t.set_ = [s = std::forward<Set>(set)](const TweenValue& v) mutable {
            s(Traits::Unpack(v));
        };
        t.to_ = Traits::Pack(end);
        return t;
    }

    // Shakes a Vector3 property about its value at the start and ends exactly on it. The value
    // swings out along `punch`, back past the start by `elasticity` (0..1) of each swing, and so
    // on for `vibrato` oscillations (at least 1), fading linearly to rest. Eases do not apply.
    template <class Get, class Set>
    Tween& Punch(Object& target, Get&& get, Set&& set, Vector3 punch, float duration, int vibrato,
                 float elasticity) {
        Tween& t =
            To<Vector3>(target, std::forward<Get>(get), std::forward<Set>(set), punch, duration);
        t.punch_ = true;
        t.vibrato_ = vibrato < 1 ? 1 : vibrato;
        t.elasticity_ = Mathf::Clamp01(elasticity);
        return t;
    }

    // Kills every active tween of `target` (see Tween::Kill); returns how many.
    int Kill(const Object& target, bool complete = false);
    void KillAll(bool complete = false);
    [[nodiscard]] int CountOf(const Object& target) const;
    // Tweens waiting or playing.
    [[nodiscard]] size_t activeCount() const;
    // Grows the pool to `tweens` free tweens made now (a pool never shrinks), so that creating
    // that many at once allocates nothing. A new system holds kPooledAtStart.
    void Reserve(size_t tweens);
    static constexpr size_t kPooledAtStart = 32;

    void AfterUpdate() override;

private:
    friend class Tween;
    friend class TweenHandle;

    Tween& Create(Object& target, TweenValueKind kind, float duration);
    void Recycle();
    Tween* Find(uint32_t slot, uint32_t generation) const;

    Engine& engine_;
    std::vector<std::unique_ptr<Tween>> pool_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> order_;  // slots of live tweens, in creation order
};

}  // namespace engine
