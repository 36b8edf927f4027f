// A tween's settings and its step: delay, start value, eased write, loops and completion.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {
int Dimensions(TweenValueKind kind) {
    switch (kind) {
        case TweenValueKind::Float:
            return 1;
        case TweenValueKind::Vector2:
            return 2;
        case TweenValueKind::Vector3:
            return 3;
        case TweenValueKind::Color:
        case TweenValueKind::Quaternion:
            return 4;
    }
    return 4;
}

Quaternion AsQuaternion(const TweenValue& v) {
    return TweenTraits<Quaternion>::Unpack(v);
}

// A speed-based tween divides this by its speed. Rotations measure the angle between the two;
// other kinds take the straight-line length over their own components, so (0, 0) to (3, 4) gives
// 5.
float Distance(TweenValueKind kind, const TweenValue& a, const TweenValue& b) {
    if (kind == TweenValueKind::Quaternion)
        return Quaternion::Angle(AsQuaternion(a), AsQuaternion(b));
    float sum = 0;
    for (int i = 0, n = Dimensions(kind); i < n; ++i) sum += (b.v[i] - a.v[i]) * (b.v[i] - a.v[i]);
    return std::sqrt(sum);
}

// The punch's offset at normalised time p, as a fraction of the punch vector: `vibrato` full
// oscillations under a linearly fading envelope; the swings back past the start are scaled by
// the elasticity.
float PunchOffset(float p, int vibrato, float elasticity) {
    // With vibrato 10 and elasticity 0.5, p = 0.025 is a forward peak: 1 * 0.975 = 0.975. At p =
    // 0.075 the wave is -1, halved to -0.5, then faded by 0.925 to -0.4625.
    float wave = std::sin(2.0f * Mathf::PI * static_cast<float>(vibrato) * p);
    if (wave < 0) wave *= elasticity;
    return wave * (1.0f - p);
}
}  // namespace

// --- TweenHandle ---

Tween* TweenHandle::get() const {
    // Two checks in turn: the handle must still resolve to a living system, then Find compares the
    // slot's generation, so a handle to an ended tween does not reach the slot's next user.
    auto* system = static_cast<TweenSystem*>(Object::Resolve(system_));
    return system ? system->Find(slot_, generation_) : nullptr;
}

void TweenHandle::Kill(bool complete) const {
    if (Tween* t = get()) t->Kill(complete);
}

void TweenHandle::Restart() const {
    if (Tween* t = get()) t->Restart();
}

// --- Settings ---

Tween& Tween::SetEase(Ease ease) {
    return SetEase(ease,
                   ease == Ease::OutElastic ? Easing::kElasticAmplitude : Easing::kBackOvershoot,
                   Easing::kElasticPeriod);
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    ease_ = ease;
    easeA_ = overshootOrAmplitude;
    easeB_ = period;
    // The last SetEase call wins: clearing the flag makes Apply ignore a curve set earlier.
    useCurve_ = false;
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    // Assigning into the existing keys reuses the room reserved by the constructor.
    curve_.keys.assign(curve.keys.begin(), curve.keys.end());
    useCurve_ = true;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Testing for > 0 turns NaN into 0 as well as negative delays.
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetRealtime(bool realtime) {
    realtime_ = realtime;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    speedBased_ = speedBased;
    // Until Capture knows the distance, a speed-based tween has no length to report. After it the
    // length is fixed, and changing the flag no longer alters it.
    if (!captured_) playDuration_ = speedBased ? 0 : duration_;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    relative_ = relative;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    // A count of 0 plays once, and any negative count becomes -1, which Advance treats as endless.
    loops_ = count < 0 ? -1 : std::max(count, 1);
    loopType_ = type;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

TweenHandle Tween::handle() const {
    TweenHandle h;
    if (state_ == State::Free || !system_) return h;
    h.system_ = system_->handle();
    h.slot_ = slot_;
    h.generation_ = generation_;
    return h;
}

// --- Control ---

void Tween::Restart() {
    // Completed is accepted because Advance ends the tween before running OnComplete. A restart
    // from there sets it Running again before Recycle looks at it, so it keeps its slot and its
    // handles.
    if (state_ != State::Running && state_ != State::Completed) return;
    state_ = State::Running;
    ++run_;
    elapsed_ = 0;
    delayDone_ = false;
    loopsDone_ = 0;
    backwards_ = false;
    startFrame_ = system_->engine_.time().frameCount;
    // A captured start and end are kept, so a replay covers the same range and a relative end is
    // not added twice. Before capture there is no start value to write.
    if (!captured_ || !target()) return;
    try {
        Apply(0);
    } catch (...) {
        Fail(std::current_exception());
    }
}

void Tween::Kill(bool complete) {
    if (state_ != State::Running) return;
    bool finish = complete && target() != nullptr;
    if (finish) {
        try {
            // A tween killed during its delay has not read its start yet, and the end value may
            // depend on it, through a relative end or a Yoyo finish.
            if (!captured_) Capture();
            Apply(EndPosition());
        } catch (...) {
            Fail(std::current_exception());
            return;
        }
    }
    // The state changes before OnComplete runs, so a Kill or Restart called from that callback
    // finds the tween no longer running and does nothing.
    End(State::Killed);
    if (!finish || !onComplete_) return;
    try {
        RunCallback(onComplete_, "Tween.OnComplete");
    } catch (...) {
        Fail(std::current_exception());
    }
}

// --- Step ---

void Tween::Reset() {
    // Puts a pooled tween's settings back to their defaults. A new setting must be added here too,
    // or a reused slot would inherit it. The generation is left alone because old handles are
    // checked against it.
    run_ = 0;
    target_ = {};
    startFrame_ = 0;
    stage_ = "Tween";
    kind_ = TweenValueKind::Float;
    punch_ = hasFrom_ = captured_ = delayDone_ = relative_ = speedBased_ = realtime_ = backwards_ =
        useCurve_ = false;
    from_ = to_ = {};
    duration_ = playDuration_ = delay_ = 0;
    elapsed_ = 0;
    ease_ = Easing::kDefault;
    easeA_ = Easing::kBackOvershoot;
    easeB_ = Easing::kElasticPeriod;
    curve_.keys.clear();
    loops_ = 1;
    loopsDone_ = 0;
    loopType_ = LoopType::Restart;
    vibrato_ = 10;
    elasticity_ = 1;
}

void Tween::End(State state) {
    state_ = state;
    ++run_;
}

// Runs once per tween, and the order matters: a relative end needs the start, and a speed-based
// length needs the final end. An offset of 2 from a start of 5 ends at 7; at speed 4 that takes
// 0.5 s.
void Tween::Capture() {
    if (!hasFrom_) {
        stage_ = "Tween getter";
        from_ = get_();
    }
    if (relative_ && !punch_) {
        if (kind_ == TweenValueKind::Quaternion) {
            to_ = TweenTraits<Quaternion>::Pack(AsQuaternion(from_) * AsQuaternion(to_));
        } else {
            for (int i = 0, n = Dimensions(kind_); i < n; ++i) to_.v[i] += from_.v[i];
        }
    }
    if (speedBased_) {
        float distance = punch_ ? 0.0f : Distance(kind_, from_, to_);
        playDuration_ = duration_ > 0 ? distance / duration_ : 0;
    } else {
        playDuration_ = duration_;
    }
    captured_ = true;
}

// An even number of Yoyo loops finishes on a backwards one, so 2 loops end at the start value and
// 3 at the end value. For a punch, position 1 writes its start.
float Tween::EndPosition() const {
    if (punch_) return 1;
    bool endsBackwards = loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0;
    return endsBackwards ? 0.0f : 1.0f;
}

void Tween::Write(const TweenValue& v) {
    stage_ = "Tween setter";
    set_(v);
}

void Tween::Apply(float p) {
    if (punch_) {
        // Both ends write the stored start itself, so the shake leaves no rounding residue.
        if (p <= 0 || p >= 1) return Write(from_);
        float k = PunchOffset(p, vibrato_, elasticity_);
        TweenValue v = from_;
        for (int i = 0; i < 3; ++i) v.v[i] += to_.v[i] * k;
        return Write(v);
    }
    float e = useCurve_ ? curve_.Evaluate(p) : Easing::Evaluate(ease_, p, easeA_, easeB_);
    // The exact ends skip the interpolation, since from + (to - from) may round to something other
    // than the end.
    if (e == 1.0f) return Write(to_);
    if (e == 0.0f) return Write(from_);
    if (kind_ == TweenValueKind::Quaternion) {
        // Unclamped because an ease may leave [0, 1]: OutBack overshoots, and the turn must follow
        // it past the end.
        Quaternion q = Quaternion::SlerpUnclamped(AsQuaternion(from_), AsQuaternion(to_), e);
        return Write(TweenTraits<Quaternion>::Pack(q));
    }
    TweenValue v;
    for (int i = 0, n = Dimensions(kind_); i < n; ++i)
        v.v[i] = from_.v[i] + (to_.v[i] - from_.v[i]) * e;
    Write(v);
}

void Tween::RunCallback(const std::function<void()>& callback, const char* stage) {
    stage_ = stage;
    callback();
}

void Tween::Advance(float dt) {
    if (!target()) return End(State::Killed);  // the target is gone: touch nothing
    elapsed_ += dt;
    if (!delayDone_) {
        if (elapsed_ < delay_) return;
        // Time beyond the delay counts towards playing: a delay of 0.2 s reached at 0.25 s starts
        // the play 0.05 s in.
        elapsed_ -= delay_;
        delayDone_ = true;
    }
    if (!captured_) Capture();
    uint32_t run = run_;
    // A length of 0 finishes its loop in one step at p = 1, which also keeps the division below
    // from seeing zero.
    bool loopEnds = playDuration_ <= 0 || elapsed_ >= playDuration_;
    float p = loopEnds ? 1.0f : static_cast<float>(elapsed_ / playDuration_);
    Apply(backwards_ ? 1.0f - p : p);
    if (onUpdate_) {
        RunCallback(onUpdate_, "Tween.OnUpdate");
        if (run != run_) return;  // the callback restarted or killed the tween
    }
    if (!loopEnds) return;
    ++loopsDone_;
    // With 0.5 s loops, reaching 0.6 s carries 0.1 s over. Reaching 2 s carries a capped 0.5 s, so
    // the next loop ends on the following step.
    if (loops_ < 0 || loopsDone_ < loops_) {
        // The time past the loop's end carries into the next loop; at most one loop ends a frame.
        elapsed_ =
            playDuration_ > 0 ? std::min(elapsed_ - playDuration_, double{playDuration_}) : 0;
        if (loopType_ == LoopType::Yoyo) backwards_ = !backwards_;
        return;
    }
    End(State::Completed);
    if (onComplete_) RunCallback(onComplete_, "Tween.OnComplete");
}

void Tween::Fail(std::exception_ptr error) {
    // Each guarded call sets stage_ just before it runs, so the log names the one that threw.
    Engine::LogGuardFailure(stage_, target(), error);
    End(State::Killed);
}

}  // namespace engine
