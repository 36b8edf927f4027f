// Field and operation names are the C++ member names, so content reads like the code; the
// transition's overloads are told apart by what they run under the cover.
#include "game/levels/TransitionTypes.h"

#include <string>

#include "game/levels/TransitionAction.h"
#include "game/levels/TransitionScreen.h"
#include "game/levels/TransitionScreenManager.h"

namespace game {

namespace {

// The cover plays its clips on the ClipPlayer beside it, and an empty clip name plays nothing.
void CheckScreen(const engine::ContentObject& object, const engine::ContentFields& fields,
                 engine::DecodeContext& ctx) {
    if (!object.HasComponent("", "ClipPlayer"))
        ctx.Error("the cover plays its clips on the ClipPlayer of its object, and there is none");
    struct Clip {
        const char* field;
        const char* does;
    };
    for (const Clip c : {Clip{"inAnimClip", "covers"}, Clip{"outAnimClip", "uncovers"}}) {
        std::string clip;
        if (!fields.Decode(c.field, clip, ctx) || clip.empty())
            ctx.Error(std::string(c.field) + " names no clip: name the ClipPlayer clip that " +
                      c.does + " the view");
    }
}

void CheckManager(const engine::ContentObject& object, const engine::ContentFields&,
                  engine::DecodeContext& ctx) {
    if (!object.HasComponent("", "Canvas"))
        ctx.Error(
            "the manager shows its cover through the Canvas of its object, and there is none");
}

}  // namespace

void RegisterTransitionTypes(engine::TypeRegistry& r) {
    r.AddComponent<TransitionScreen>("TransitionScreen")
        .Field("inAnimClip", &TransitionScreen::inAnimClip)
        .Field("outAnimClip", &TransitionScreen::outAnimClip)
        .CheckOnObject(&CheckScreen);

    r.AddComponent<TransitionAction>("TransitionAction").Field("action", &TransitionAction::action);

    using M = TransitionScreenManager;
    r.AddComponent<M>("TransitionScreenManager")
        .Field("stateMachine", &M::stateMachine)
        .Field("outOnCreate", &M::outOnCreate)
        .Field("transitionScreen", &M::transitionScreen)
        .Operation(
            "TriggerTransition", +[](M& m) { m.TriggerTransition(); })
        .Operation(
            "TriggerTransitionEvent",
            +[](M& m, engine::Ref<ScriptableEvent> optionalEvent) {
                m.TriggerTransition(optionalEvent);
            })
        .Operation(
            "TriggerTransitionState",
            +[](M& m, engine::Ref<State> optionalState) { m.TriggerTransition(optionalState); })
        .Operation("TriggerTransitionAction", &M::TriggerTransitionAction)
        .CheckOnObject(&CheckManager);
}

}  // namespace game
