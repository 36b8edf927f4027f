// Animator: plays the state machine of an AnimatorController on its object. It keeps its own
// parameter values and current state, takes transitions, advances the state's time each frame,
// delivers the state's timed events to the object's components (see AnimationEvent.h) and poses
// what the state's tracks drive (see AnimationBinding.h).
//
// Each frame, while enabled and its clock runs (none of this happens while that clock is frozen):
//   1. in OnUpdate, the first transition that holds is taken (any-state ones first, then the
//      current state's, each in authored order); at most one per frame; the new state starts at
//      time 0;
//   2. in OnUpdate, the state's time advances by the frame time x the state's speed x `speed`,
//      and the events the playhead crossed fire (those at time 0 on the first advance after
//      entering a state);
//   3. after OnUpdate and routines (AnimationSystem), the state's tracks are sampled at its time:
//      wrapped when it loops, else held at its end, or put back to rest there with returnToRest.
// A transition with a duration cross-fades: for that many seconds of the animator's clock the
// outgoing state keeps playing (its events no longer fire) and the pose moves linearly from its
// tracks to the incoming state's. A property only one of the two drives blends with its value
// when the transition began, so nothing jumps. Non-looping states keep counting past their end
// (normalized time above 1). Disabling the animator keeps its state, parameters and pose.
//
// Tracks are bound (paths and properties found, rest values taken) with the controller: when the
// animator is created (so a model built deactivated and shown mid-race binds at its creation, not
// in a frame), else on first use, and again when the controller or the size of its lists changes.
// Rebind puts every property they drive back to its rest value and binds again, so objects added
// below since are found (and tracks edited from code are read again: the binding points into them).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationBinding.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;  // empty without a state
    int nameHash = 0;
    float normalizedTime = 0;  // passes completed plus the fraction of the current one
    float length = 0;          // seconds
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component, public PoseSampler {
public:
    // Bound when the animator is created or on first use, and bound again (a rebind) when another
    // controller is assigned or the controller's lists change size.
    Ref<AnimatorController> controller;
    float speed = 1;
    AnimationUpdateMode updateMode = AnimationUpdateMode::Scaled;
    // Raised with the name of every event delivered, after the object's components got it.
    ActionList<const std::string&> onEvent;

    // A stable identifier for a parameter or state name, for callers that set values every frame.
    static constexpr int StringToHash(std::string_view name) noexcept {
        uint32_t h = 2166136261u;  // FNV-1a
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h);
    }

    // Parameters, by name or by StringToHash(name). Setting or reading a parameter the controller
    // doesn't have, or of another type, logs a warning and changes nothing (reads give 0 or
    // false). Triggers and bools are both flags: either call pair works on either type.
    void SetTrigger(std::string_view name) { SetFlag(StringToHash(name), true, name); }
    void SetTrigger(int id) { SetFlag(id, true, {}); }
    void ResetTrigger(std::string_view name) { SetFlag(StringToHash(name), false, name); }
    void ResetTrigger(int id) { SetFlag(id, false, {}); }
    void SetBool(std::string_view name, bool value) { SetFlag(StringToHash(name), value, name); }
    void SetBool(int id, bool value) { SetFlag(id, value, {}); }
    [[nodiscard]] bool GetBool(std::string_view name) const {
        return GetFlag(StringToHash(name), name);
    }
    [[nodiscard]] bool GetBool(int id) const { return GetFlag(id, {}); }
    void SetInteger(std::string_view name, int value) { SetInt(StringToHash(name), value, name); }
    void SetInteger(int id, int value) { SetInt(id, value, {}); }
    [[nodiscard]] int GetInteger(std::string_view name) const {
        return GetInt(StringToHash(name), name);
    }
    [[nodiscard]] int GetInteger(int id) const { return GetInt(id, {}); }
    void SetFloat(std::string_view name, float value) { SetReal(StringToHash(name), value, name); }
    void SetFloat(int id, float value) { SetReal(id, value, {}); }
    [[nodiscard]] float GetFloat(std::string_view name) const {
        return GetReal(StringToHash(name), name);
    }
    [[nodiscard]] float GetFloat(int id) const { return GetReal(id, {}); }
    [[nodiscard]] bool HasParameter(std::string_view name) const;

    // Back to the default state at time 0, every parameter at its default and every trigger
    // unset, and every property the tracks drive at its rest value (then bound again).
    void Rebind();

    [[nodiscard]] AnimatorStateInfo GetCurrentStateInfo() const;
    [[nodiscard]] bool IsInState(std::string_view stateName) const;

    // Whether a cross-fade is under way.
    [[nodiscard]] bool IsInTransition() const { return from_ >= 0; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void SamplePose() override;

private:
    struct Param {
        int hash;
        AnimatorParameterType type;
        double value;  // flags as 0/1; a double holds every int exactly
    };
    struct BoundTransition {
        int from;  // -1: any state
        int to;
        size_t source;          // index in the controller's transitions
        size_t firstCondition;  // in conditionParams_
        size_t conditionCount;
    };

    enum class Kind { Flag, Int, Float };
    // Binds again when the controller was swapped or its lists resized. The binding is a cache of
    // the controller, so const readers may refresh it.
    void EnsureBound() const;
    void Bind();
    void ResetToDefaults();
    // The parameter of this id and kind, or nullptr after a warning naming `name` (or the id).
    Param* FindParam(int id, Kind kind, std::string_view name) const;
    void SetFlag(int id, bool value, std::string_view name);
    bool GetFlag(int id, std::string_view name) const;
    void SetInt(int id, int value, std::string_view name);
    int GetInt(int id, std::string_view name) const;
    void SetReal(int id, float value, std::string_view name);
    float GetReal(int id, std::string_view name) const;
    float NormalizedTime() const;
    void TryTransition();
    bool Holds(const BoundTransition& t) const;
    void EnterState(int state);
    void Advance(float dt);

    const AnimatorController* bound_ = nullptr;
    size_t boundSizes_[3] = {0, 0, 0};  // parameters, states, transitions when bound
    std::vector<Param> params_;
    std::vector<BoundTransition> transitions_;
    std::vector<int> conditionParams_;  // parameter index per condition, -1 when unknown
    int defaultState_ = -1;
    int state_ = -1;
    double time_ = 0;
    bool atStateStart_ = true;
    uint64_t entries_ = 0;  // counts state entries, so event delivery notices a restart
    AnimationBinding pose_;
    int from_ = -1;  // the state faded out of, while a transition blends
    double fromTime_ = 0;
    float blendElapsed_ = 0, blendDuration_ = 0;
    bool poseDirty_ = false;    // time moved since the last pose
    bool restApplied_ = false;  // the state ended and its properties went back to rest
};

}  // namespace engine
