// The authored description of an animation state machine: parameters with their defaults,
// states with timed events and property tracks, and the transitions between them. Plain data,
// filled by content or by code; many Animators may share one controller. (Members without a default
// carry `{}` so that code may build these with designated initializers.)
#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimationTrack.h"
#include "engine/core/Asset.h"

namespace engine {

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

struct AnimatorParameter {
    std::string name{};
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    // The value after a rebind; only the one of the parameter's type is read. Triggers start unset.
    bool defaultBool = false;
    int defaultInt = 0;
    float defaultFloat = 0;
};

struct AnimatorState {
    std::string name{};
    float length = 1;  // seconds at speed 1
    bool loop = false;
    float speed = 1;  // negative speeds are read as 0: states don't play backwards
    std::vector<AnimationEvent> events{};  // seconds into the state, by time
    std::vector<AnimationTrack> tracks{};  // seconds into the state
    // At the end of a state that doesn't loop: false holds its last frame, true puts what its
    // tracks drive back to rest.
    bool returnToRest = false;
};

enum class AnimatorConditionMode {
    True,      // a trigger is set, or a bool is true
    False,     // a bool is false
    Greater,   // a float or int is above the threshold
    Less,      // a float or int is below the threshold
    Equals,    // an int equals the threshold
    NotEqual,  // an int differs from the threshold
};

struct AnimatorCondition {
    std::string parameter{};
    AnimatorConditionMode mode = AnimatorConditionMode::True;
    float threshold = 0;
};

// Taken when every condition holds and, with `hasExitTime`, once the state's normalized time has
// reached `exitTime`. A transition with neither conditions nor exit time is taken at once. Taking
// it consumes the triggers its conditions test.
struct AnimatorTransition {
    std::string from{};         // the source state's name; ignored when `fromAnyState`
    bool fromAnyState = false;  // any-state transitions are tried before the current state's own
    bool canTransitionToSelf = false;  // an any-state transition may re-enter its target
    std::string to{};
    std::vector<AnimatorCondition> conditions{};
    bool hasExitTime = false;
    float exitTime = 1;  // in normalized time: 1 = the end of the state's first pass
    // Seconds over which the two states' tracks cross-fade (the outgoing state keeps playing
    // meanwhile); 0 switches at once.
    float duration = 0;
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorTransition> transitions;
};

}  // namespace engine
