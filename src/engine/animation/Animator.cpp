// Animator: binding to a controller, parameters, transitions and the per-frame advance.
#include "engine/animation/Animator.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"

namespace engine {

namespace {
// Runs a state machine over a controller's data: setters store parameter values, OnUpdate takes at
// most one transition, moves the playhead and fires the events it crosses, and SamplePose writes
// the pose for the time reached. Bind resolves names to indices once; EnsureBound, called by the
// lookups, OnUpdate and SamplePose, binds again when the controller changes. Holds, Advance and
// NormalizedTime skip that check and index the bound data directly, so they need a bound
// controller and a state_ of at least 0. EnterState restarts the playhead and drops a running
// blend.
const char* KindName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Trigger:
            return "trigger";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Float:
            return "float";
    }
    return "?";
}
}  // namespace

// --- Binding ---

void Animator::EnsureBound() const {
    const AnimatorController* c = controller.get();
    // The cache is stale when the controller is another one or its lists changed size. An edit
    // that keeps all three sizes isn't noticed here; Rebind picks it up.
    if (c == bound_ &&
        (!c || (boundSizes_[0] == c->parameters.size() && boundSizes_[1] == c->states.size() &&
                boundSizes_[2] == c->transitions.size())))
        return;
    // Components are never const objects; only the cache of the controller changes here.
    const_cast<Animator*>(this)->Bind();
}

void Animator::Bind() {
    bound_ = controller.get();
    params_.clear();
    transitions_.clear();
    conditionParams_.clear();
    defaultState_ = -1;
    pose_.Clear();
    // Without a controller the state is -1, which makes OnUpdate and SamplePose return early.
    if (!bound_) {
        boundSizes_[0] = boundSizes_[1] = boundSizes_[2] = 0;
        EnterState(-1);
        return;
    }
    const AnimatorController& c = *bound_;
    boundSizes_[0] = c.parameters.size();
    boundSizes_[1] = c.states.size();
    boundSizes_[2] = c.transitions.size();
    const std::string where = "Animator controller '" + c.name + "' (on '" + object().name + "')";

    for (const AnimatorParameter& p : c.parameters) {
        const int hash = StringToHash(p.name);
        for (const Param& other : params_)
            if (other.hash == hash)
                Log::Warning(where + ": parameter '" + p.name +
                             "' is listed twice or its id clashes");
        // A clashing parameter is still added, because ResetToDefaults pairs params_ with the
        // controller's list by index. Look-ups by hash then find the first of the two.
        params_.push_back({hash, p.type, 0});
    }
    auto stateIndex = [&](const std::string& name) {
        for (size_t i = 0; i < c.states.size(); ++i)
            if (c.states[i].name == name) return static_cast<int>(i);
        return -1;
    };
    auto paramIndex = [&](const std::string& name) {
        const int hash = StringToHash(name);
        for (size_t i = 0; i < params_.size(); ++i)
            if (params_[i].hash == hash) return static_cast<int>(i);
        return -1;
    };

    if (!c.defaultState.empty()) {
        defaultState_ = stateIndex(c.defaultState);
        if (defaultState_ < 0)
            Log::Error(where + ": default state '" + c.defaultState + "' is not one of its states");
    }
    // A missing or unknown default falls back to the first state; -1 remains only when there are
    // no states.
    if (defaultState_ < 0 && !c.states.empty()) defaultState_ = 0;

    // Any-state transitions go first so that the per-frame search can stop at the first match.
    for (int anyPass = 1; anyPass >= 0; --anyPass) {
        for (size_t i = 0; i < c.transitions.size(); ++i) {
            const AnimatorTransition& t = c.transitions[i];
            if (t.fromAnyState != (anyPass == 1)) continue;
            const std::string label = where + ": transition " + std::to_string(i);
            const int from = t.fromAnyState ? -1 : stateIndex(t.from);
            const int to = stateIndex(t.to);
            if (!t.fromAnyState && from < 0) {
                Log::Error(label + " starts from unknown state '" + t.from + "'; it is ignored");
                continue;
            }
            if (to < 0) {
                Log::Error(label + " goes to unknown state '" + t.to + "'; it is ignored");
                continue;
            }
            // The fourth value is where this transition's conditions begin in the shared
            // conditionParams_ list, so it must be read before they are appended. Transitions with
            // 2 and 1 conditions begin at 0 and 2.
            transitions_.push_back({from, to, i, conditionParams_.size(), t.conditions.size()});
            for (const AnimatorCondition& cond : t.conditions) {
                const int p = paramIndex(cond.parameter);
                if (p < 0)
                    Log::Error(label + " tests unknown parameter '" + cond.parameter +
                               "'; it is never taken");
                // Unknown parameters are stored as -1 rather than skipped, so that entry k still
                // belongs to condition k in Holds.
                conditionParams_.push_back(p);
            }
        }
    }
    // The explicit reference return type matters: the binding keeps pointers to the tracks, and a
    // returned copy would leave them dangling.
    pose_.Bind(
        object(), engine().types(), c.states.size(),
        [&c](size_t i) -> const std::vector<AnimationTrack>& { return c.states[i].tracks; }, where);
    ResetToDefaults();
}

void Animator::ResetToDefaults() {
    if (bound_) {
        for (size_t i = 0; i < params_.size(); ++i) {
            const AnimatorParameter& p = bound_->parameters[i];
            switch (p.type) {
                case AnimatorParameterType::Trigger:
                    params_[i].value = 0;
                    break;
                case AnimatorParameterType::Bool:
                    params_[i].value = p.defaultBool ? 1 : 0;
                    break;
                case AnimatorParameterType::Int:
                    params_[i].value = p.defaultInt;
                    break;
                case AnimatorParameterType::Float:
                    params_[i].value = p.defaultFloat;
                    break;
            }
        }
    }
    // Runs without a controller too, where defaultState_ is -1.
    EnterState(defaultState_);
}

void Animator::Rebind() {
    EnsureBound();
    // The rest values must go back through the old binding before Bind clears it. Bind records the
    // present values as the new rest, so in the other order the current pose would become the rest
    // pose.
    pose_.ApplyRest();
    Bind();
}

// --- Parameters ---

Animator::Param* Animator::FindParam(int id, Kind kind, std::string_view name) const {
    // Returns the first parameter with this id if its type fits. Otherwise it warns and returns
    // null, which the setters ignore and the getters turn into false or 0.
    EnsureBound();
    auto describe = [&] {
        if (name.empty()) return "with id " + std::to_string(id);
        std::string quoted(1, '\'');
        quoted.append(name).push_back('\'');
        return quoted;
    };
    for (const Param& p : params_) {
        if (p.hash != id) continue;
        // Triggers and bools share the flag accessors, so either can be set, cleared or read
        // through them.
        const bool flag =
            p.type == AnimatorParameterType::Trigger || p.type == AnimatorParameterType::Bool;
        const bool fits = kind == Kind::Flag  ? flag
                          : kind == Kind::Int ? p.type == AnimatorParameterType::Int
                                              : p.type == AnimatorParameterType::Float;
        if (fits) return const_cast<Param*>(&p);
        Log::Warning("Animator on '" + object().name + "': parameter " + describe() + " is a " +
                     KindName(p.type) + " parameter");
        return nullptr;
    }
    Log::Warning("Animator on '" + object().name + "' has no parameter " + describe());
    return nullptr;
}

void Animator::SetFlag(int id, bool value, std::string_view name) {
    if (Param* p = FindParam(id, Kind::Flag, name)) p->value = value ? 1 : 0;
}
bool Animator::GetFlag(int id, std::string_view name) const {
    const Param* p = FindParam(id, Kind::Flag, name);
    return p && p->value != 0;
}
void Animator::SetInt(int id, int value, std::string_view name) {
    if (Param* p = FindParam(id, Kind::Int, name)) p->value = value;
}
int Animator::GetInt(int id, std::string_view name) const {
    const Param* p = FindParam(id, Kind::Int, name);
    return p ? Mathf::TruncateToInt(p->value) : 0;
}
void Animator::SetReal(int id, float value, std::string_view name) {
    if (Param* p = FindParam(id, Kind::Float, name)) p->value = value;
}
float Animator::GetReal(int id, std::string_view name) const {
    const Param* p = FindParam(id, Kind::Float, name);
    return p ? static_cast<float>(p->value) : 0.0f;
}

bool Animator::HasParameter(std::string_view name) const {
    // Asks without the warning that FindParam logs for a missing parameter.
    EnsureBound();
    const int hash = StringToHash(name);
    return std::any_of(params_.begin(), params_.end(),
                       [&](const Param& p) { return p.hash == hash; });
}

// --- State ---

float Animator::NormalizedTime() const {
    const float length = bound_->states[static_cast<size_t>(state_)].length;
    // Not wrapped for loops: 5 seconds into a 2 second state is 2.5. A state without length counts
    // as finished, so an exit time up to 1 is met at once.
    return length > 0 ? static_cast<float>(time_ / length) : 1.0f;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    EnsureBound();
    if (state_ < 0) return {};
    const AnimatorState& s = bound_->states[static_cast<size_t>(state_)];
    return {s.name, StringToHash(s.name), NormalizedTime(), s.length, s.loop};
}

bool Animator::IsInState(std::string_view stateName) const {
    EnsureBound();
    return state_ >= 0 && bound_->states[static_cast<size_t>(state_)].name == stateName;
}

void Animator::EnterState(int state) {
    state_ = state;
    time_ = 0;
    atStateStart_ = true;
    // Counts re-entry into the same state as well, so Advance can tell that a receiver restarted
    // the animator even when state_ looks unchanged.
    ++entries_;
    from_ = -1;
    restApplied_ = false;
}

// --- Frame ---

bool Animator::Holds(const BoundTransition& t) const {
    const AnimatorTransition& src = bound_->transitions[t.source];
    if (src.conditions.size() != t.conditionCount) return false;  // edited since binding
    // An any-state transition would otherwise restart its own target on each update while its
    // conditions hold.
    if (t.from < 0 && t.to == state_ && !src.canTransitionToSelf) return false;
    // An exit time of 0.75 on a 2 second state is met from 1.5 seconds on, and in a loop it stays
    // met on later passes.
    if (src.hasExitTime && NormalizedTime() < src.exitTime) return false;
    // All conditions must hold; a transition without any passes here.
    for (size_t k = 0; k < t.conditionCount; ++k) {
        const int p = conditionParams_[t.firstCondition + k];
        if (p < 0) return false;
        const double v = params_[static_cast<size_t>(p)].value;
        const double threshold = src.conditions[k].threshold;
        bool ok = false;
        switch (src.conditions[k].mode) {
            case AnimatorConditionMode::True:
                ok = v != 0;
                break;
            case AnimatorConditionMode::False:
                ok = v == 0;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v == threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::TryTransition() {
    for (const BoundTransition& t : transitions_) {
        if (t.from >= 0 && t.from != state_) continue;
        if (!Holds(t)) continue;
        const AnimatorTransition& src = bound_->transitions[t.source];
        // Triggers are used up only once the whole transition holds, so one that is set early
        // waits for it. Holds has already ruled out the -1 entries, which makes the index cast
        // valid.
        for (size_t k = 0; k < t.conditionCount; ++k) {
            Param& p = params_[static_cast<size_t>(conditionParams_[t.firstCondition + k])];
            if (p.type == AnimatorParameterType::Trigger &&
                src.conditions[k].mode == AnimatorConditionMode::True)
                p.value = 0;
        }
        // Saved first because EnterState resets both the state and its time.
        const int from = state_;
        const double fromTime = time_;
        EnterState(t.to);
        // Without a duration, a previous state or bound tracks, the change is a hard cut. The
        // blend is set up after EnterState, which clears from_.
        if (src.duration > 0 && from >= 0 && !pose_.empty()) {
            from_ = from;
            fromTime_ = fromTime;
            blendElapsed_ = 0;
            blendDuration_ = src.duration;
            // Captures the values as they stand now, even halfway through an earlier blend, for
            // properties that just one of the two states drives.
            pose_.CaptureStart();
        }
        return;
    }
}

void Animator::Advance(float dt) {
    const AnimatorState& s = bound_->states[static_cast<size_t>(state_)];
    const double from = time_;
    const float scaled = dt * std::max(0.0f, speed);
    // Negative speeds count as 0, so the playhead never runs backwards. With dt 0.02, speed 2 and
    // state speed 0.5, time_ grows by 0.02 but blendElapsed_ by 0.04, as the blend ignores the
    // states' own speeds.
    time_ += static_cast<double>(scaled) * std::max(0.0f, s.speed);
    if (from_ >= 0) {
        fromTime_ += static_cast<double>(scaled) *
                     std::max(0.0f, bound_->states[static_cast<size_t>(from_)].speed);
        blendElapsed_ += scaled;
    }
    poseDirty_ = true;
    // Read and cleared before any event fires, so that a receiver that enters a state anew leaves
    // the flag set for the next step.
    const bool includeFrom = atStateStart_;
    atStateStart_ = false;
    const uint64_t entry = entries_;
    const AnimatorController* bound = bound_;
    ForEachCrossedEvent(s.events, from, time_, s.length, s.loop, includeFrom,
                        [&](const AnimationEvent& e) {
                            DeliverAnimationEvent(*this, e, onEvent);
                            // A receiver that rebinds the animator or swaps its controller
                            // ends this pass.
                            return entries_ == entry && controller.get() == bound;
                        });
}

void Animator::OnCreate() {
    EnsureBound();
}

void Animator::OnEnable() {
    AnimationSystem::Of(engine()).Join(*this);
}

void Animator::OnDisable() {
    // Find rather than Of, so that disabling never creates the system.
    if (AnimationSystem* s = AnimationSystem::Find(engine())) s->Leave(*this);
}

void Animator::SamplePose() {
    EnsureBound();
    // Advance sets poseDirty_, so a frame in which the clock stood still writes nothing.
    if (!poseDirty_ || pose_.empty() || state_ < 0) return;
    poseDirty_ = false;
    const AnimatorState& s = bound_->states[static_cast<size_t>(state_)];
    // A finished one-shot puts its properties back once and then leaves them alone, so other code
    // may change them afterwards. A running blend is completed first.
    if (from_ < 0 && !s.loop && s.returnToRest && time_ >= s.length) {
        if (!restApplied_) pose_.ApplyRest(state_);
        restApplied_ = true;
        return;
    }
    if (from_ < 0) {
        pose_.Apply(state_, ClipTime(s.length, s.loop, time_));
        return;
    }
    // Fixed at 1 from the end of the blend on, so a long frame can't overshoot.
    const float weight = blendElapsed_ >= blendDuration_ ? 1.0f : blendElapsed_ / blendDuration_;
    const AnimatorState& from = bound_->states[static_cast<size_t>(from_)];
    pose_.Blend(from_, ClipTime(from.length, from.loop, fromTime_), state_,
                ClipTime(s.length, s.loop, time_), weight);
    // Dropped after the full-weight pose is written; later frames sample the current state alone.
    if (weight >= 1) from_ = -1;
}

void Animator::OnUpdate() {
    EnsureBound();
    if (state_ < 0) return;
    const float dt = AnimationDeltaTime(engine().time(), updateMode);
    if (dt <= 0) return;  // a frozen clock holds the whole machine, transitions included
    // Transitions go first, so they test the time reached by the previous update, and a state
    // entered now already advances by this frame's dt.
    TryTransition();
    Advance(dt);
}

}  // namespace engine
