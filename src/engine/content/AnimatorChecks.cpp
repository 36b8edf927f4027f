/*
 * Checks that the names inside each loaded animator controller are usable and refer to something
 * that exists. State and parameter names are gathered into sets first, since the default state,
 * the transitions and their conditions are then looked up in them. The sets are made anew for each
 * controller, so names need to be unique only within one. Nothing stops at the first error, so one
 * run reports every problem these checks find.
 */
#include "engine/content/AnimatorChecks.h"

#include <string>
#include <unordered_set>

#include "engine/animation/AnimatorController.h"

namespace engine {

namespace {
// Builds the path of the member at fault: "states", 2 and "name" give states[2].name.
std::string At(const char* list, size_t index, const char* member) {
    return std::string(list) + "[" + std::to_string(index) + "]." + member;
}
}  // namespace

void CheckAnimatorStates(ContentCheckContext& ctx) {
    for (AnimatorController* c : ctx.Loaded<AnimatorController>()) {
        std::unordered_set<std::string> states, parameters;
        for (size_t i = 0; i < c->states.size(); ++i) {
            const std::string& name = c->states[i].name;
            // An empty name stays out of the set, so a transition that leads to an empty name is
            // still reported below.
            if (name.empty())
                ctx.Error(c, At("states", i, "name"), "a state needs a name");
            else if (!states.insert(name).second)
                ctx.Error(c, At("states", i, "name"),
                          "the state name '" + name + "' is used by an earlier state");
        }
        for (size_t i = 0; i < c->parameters.size(); ++i)
            if (!parameters.insert(c->parameters[i].name).second)
                ctx.Error(c, At("parameters", i, "name"),
                          "the parameter name '" + c->parameters[i].name +
                              "' is used by an earlier parameter");
        // Called only while composing an error, to show which names would have been accepted:
        // states Idle and Run give "it has Idle, Run".
        auto names = [&] {
            std::string out;
            for (const AnimatorState& s : c->states) out += (out.empty() ? "" : ", ") + s.name;
            return out.empty() ? std::string("it has none") : "it has " + out;
        };
        // An empty default is accepted because it selects the first state.
        if (!c->defaultState.empty() && !states.count(c->defaultState))
            ctx.Error(c, "defaultState",
                      "no state is named '" + c->defaultState + "' (" + names() + ")");
        for (size_t i = 0; i < c->transitions.size(); ++i) {
            const AnimatorTransition& t = c->transitions[i];
            if (!t.fromAnyState && !states.count(t.from))
                ctx.Error(c, At("transitions", i, "from"),
                          "the transition starts at '" + t.from + "', which is no state (" +
                              names() + ")");
            if (!states.count(t.to))
                ctx.Error(
                    c, At("transitions", i, "to"),
                    "the transition leads to '" + t.to + "', which is no state (" + names() + ")");
            // Conditions sit one list deeper, so the path takes a second index, as in
            // transitions[1].conditions[0].parameter.
            for (size_t k = 0; k < t.conditions.size(); ++k)
                if (!parameters.count(t.conditions[k].parameter))
                    ctx.Error(c,
                              At("transitions", i, "conditions") + "[" + std::to_string(k) +
                                  "].parameter",
                              "no parameter is named '" + t.conditions[k].parameter + "'");
        }
    }
}

}  // namespace engine
