// Tween: one value animated from a start to an end over a duration, bound to a target object,
// stepped once per frame by the TweenSystem. Create tweens through the Tweens:: shortcuts
// (Tweens.h) or TweenSystem::To, then chain settings:
//
//   Tweens::MoveLocal(transform, target,
//   0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(fn);
//
// Lifetime:
// - A Tween& returned by a creation call refers to storage that lives as long as the engine's
//   tween system, but once the tween has ended (completed or killed) its storage is recycled for
//   a later tween after the next tween step. Use the reference to chain settings right away;
//   to keep hold of a tween, keep a TweenHandle (a Tween& converts to one). A handle reads
//   inactive once its tween has ended, and stays safe to use after the engine is gone.
// - A tween runs while its target object lives. Once the target is destroyed the tween stops at
//   its next step without calling its setter or any callback. The getter, setter and callbacks
//   must stay callable as long as the target lives.
//
// Timing: a tween starts advancing in the frame after the one it was created (or restarted) in,
// so a 0.5 s tween completes 0.5 s of game time after its creation, like a routine's wait. It
// advances by the scaled frame time (Time::deltaTime()), or the unscaled one with SetRealtime.
// Among tweens completing in the same frame, completions run in creation order, each after its
// tween's final value was written.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/FloatPack.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class Tween;
class TweenSystem;

enum class LoopType : uint8_t {
    Restart,  // each loop plays from the start again
    Yoyo,     // every other loop plays backwards
};

enum class RotateMode : uint8_t {
    Fast,   // the shortest way to the end rotation (never more than half a turn)
    Euler,  // through the Euler angles given, component by component (can turn past 360)
};

// The animated value, whatever its type, packed into four floats so that one machinery serves
// every kind.
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
};

enum class TweenValueKind : uint8_t { Float, Vector2, Vector3, Color, Quaternion };

// How each animatable type packs into a TweenValue: its floats first, zeros after them.
template <class T, TweenValueKind K>
struct PackedTweenTraits {
    static constexpr TweenValueKind kKind = K;
    static TweenValue Pack(T x) {
        TweenValue p;
        FloatPack<T>::Pack(x, p.v);
        return p;
    }
    static T Unpack(const TweenValue& p) { return FloatPack<T>::Unpack(p.v); }
};
template <class T>
struct TweenTraits;
template <>
struct TweenTraits<float> : PackedTweenTraits<float, TweenValueKind::Float> {};
template <>
struct TweenTraits<Vector2> : PackedTweenTraits<Vector2, TweenValueKind::Vector2> {};
template <>
struct TweenTraits<Vector3> : PackedTweenTraits<Vector3, TweenValueKind::Vector3> {};
template <>
struct TweenTraits<Color> : PackedTweenTraits<Color, TweenValueKind::Color> {};
template <>
struct TweenTraits<Quaternion> : PackedTweenTraits<Quaternion, TweenValueKind::Quaternion> {};

// A generation-checked reference to a tween. Cheap to copy; empty by default.
class TweenHandle {
public:
    TweenHandle() = default;

    // True while the tween waits for its delay or plays; false once it completed or was killed
    // (or its target was destroyed), and for an empty handle.
    [[nodiscard]] bool IsActive() const { return get() != nullptr; }
    explicit operator bool() const { return IsActive(); }
    // The tween while it is active, else nullptr.
    [[nodiscard]] Tween* get() const;
    // Tween::Kill on the tween if it is active; nothing otherwise.
    void Kill(bool complete = false) const;
    // Tween::Restart on the tween if it is active; nothing otherwise.
    void Restart() const;

    bool operator==(const TweenHandle&) const = default;

private:
    friend class Tween;
    Handle system_;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

class Tween {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- Settings. Chain them at creation; the start value, a relative end and a speed-based
    // duration are worked out when the delay is over, from the settings at that moment. ---

    // The default is OutQuad. The two-argument form sets OutBack's overshoot or OutElastic's
    // amplitude, and OutElastic's period.
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = Easing::kElasticPeriod);
    // Eases by a curve over normalised time [0, 1]: the value at time t is start + change *
    // curve(t), so a curve that rises and falls back gives a flash. The curve is copied.
    Tween& SetEase(const AnimationCurve& curve);
    // Seconds to wait before starting (in the tween's own clock, scaled or real).
    Tween& SetDelay(float seconds);
    // Advances by unscaled time, so it keeps running while the time scale is 0.
    Tween& SetRealtime(bool realtime = true);
    // The duration given at creation is a speed, in units (degrees for rotations) per second;
    // the duration becomes the distance from start to end divided by it (0 for a speed <= 0).
    Tween& SetSpeedBased(bool speedBased = true);
    // The end given at creation is an offset from the start (a rotation applied after the start
    // rotation, for rotations).
    Tween& SetRelative(bool relative = true);
    // Plays `count` times in all (-1: forever). The delay is waited for once, before the first
    // loop; OnComplete runs after the last loop.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Starts from `start` instead of reading the getter when the delay is over. The value is
    // written at the first step after the delay, not at once. Throws ArgumentOutOfRangeError
    // when T is not the tween's value type.
    template <class T>
    Tween& From(T start) {
        if (TweenTraits<T>::kKind != kind_)
            throw ArgumentOutOfRangeError("Tween.From: the start value's type is not the tween's");
        from_ = TweenTraits<T>::Pack(start);
        hasFrom_ = true;
        return *this;
    }
    // Runs once the tween has played to its end, after the final value was written. Not run
    // when the tween is killed (unless killed with complete) or its target is destroyed.
    Tween& OnComplete(std::function<void()> callback);
    // Runs after every value write.
    Tween& OnUpdate(std::function<void()> callback);

    // --- Control. Each is safe from inside the tween's own callbacks and other tweens'. ---

    // Plays again from the start, delay included: the start value is written at once (when it
    // was already read) and the tween advances from the next frame. Works while the tween is
    // active, and from its own OnComplete; nothing otherwise.
    void Restart();
    // Stops the tween where it is; OnComplete does not run. With `complete`, the end value is
    // written first (the value the last loop ends on) and then OnComplete runs. Nothing when the
    // tween is no longer active.
    void Kill(bool complete = false);

    [[nodiscard]] bool IsActive() const { return state_ == State::Running; }
    // Active and past its delay.
    [[nodiscard]] bool IsPlaying() const { return IsActive() && delayDone_; }
    [[nodiscard]] TweenHandle handle() const;
    operator TweenHandle() const { return handle(); }
    // The object the tween is bound to, or nullptr once it is destroyed.
    [[nodiscard]] Object* target() const { return Object::Resolve(target_); }
    // Seconds per loop (after a speed-based duration was worked out).
    [[nodiscard]] float duration() const { return captured_ || !speedBased_ ? playDuration_ : 0; }
    [[nodiscard]] int completedLoops() const { return loopsDone_; }

private:
    friend class TweenSystem;
    friend class TweenHandle;
    enum class State : uint8_t { Free, Running, Completed, Killed };

    // Room for a designer curve of a few keys, so easing a pooled tween by one (a button's
    // pulse) copies it without allocating.
    Tween() { curve_.keys.reserve(kCurveKeysReserved); }
    static constexpr size_t kCurveKeysReserved = 8;
    void Reset();
    // Moves the tween on by dt seconds: delay, start, value write, loops, completion. Throws
    // what the getter, setter or a callback threw (stage_ names which).
    void Advance(float dt);
    void Capture();
    // Writes the value at normalised time p of a forward play.
    void Apply(float p);
    void Write(const TweenValue& v);
    void RunCallback(const std::function<void()>& callback, const char* stage);
    // Logs an escaped exception through the engine and kills the tween.
    void Fail(std::exception_ptr error);
    void End(State state);
    float EndPosition() const;

    TweenSystem* system_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 1;
    uint32_t run_ = 0;  // changes on restart and kill, so a step notices a callback's doing
    State state_ = State::Free;
    Handle target_;
    uint64_t startFrame_ = 0;
    const char* stage_ = "Tween";

    TweenValueKind kind_ = TweenValueKind::Float;
    bool punch_ = false;
    bool hasFrom_ = false;
    bool captured_ = false;
    bool delayDone_ = false;
    bool relative_ = false;
    bool speedBased_ = false;
    bool realtime_ = false;
    bool backwards_ = false;
    bool useCurve_ = false;
    TweenValue from_;
    TweenValue to_;  // the end; for a punch, the punch vector

    float duration_ = 0;  // as given: seconds, or a speed
    float playDuration_ = 0;
    float delay_ = 0;
    double elapsed_ = 0;  // double, so that frame times add up without drifting short
    Ease ease_ = Easing::kDefault;
    float easeA_ = Easing::kBackOvershoot;
    float easeB_ = Easing::kElasticPeriod;
    AnimationCurve curve_;
    int loops_ = 1;
    int loopsDone_ = 0;
    LoopType loopType_ = LoopType::Restart;
    int vibrato_ = 10;
    float elasticity_ = 1;

    std::function<TweenValue()> get_;
    std::function<void(const TweenValue&)> set_;
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
};

}  // namespace engine
