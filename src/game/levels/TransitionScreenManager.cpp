#include "game/levels/TransitionScreenManager.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/levels/TransitionEvents.h"

namespace game {

void TransitionScreenManager::OnCreate() {
    canvas = GetComponent<engine::Canvas>();
    engine::Require(canvas.get(), "a Canvas on the TransitionScreenManager's object")
        .SetEnabled(false);
    if (!transitionScreen) transitionScreen = GetComponentInChildren<TransitionScreen>();
    TransitionScreen& screen = engine::Require(
        transitionScreen.get(),
        "TransitionScreenManager.transitionScreen (none set, and no TransitionScreen on the "
        "manager's object or its active children)");
    screen.Init();
    if (!outOnCreate) return;
    canvas->SetEnabled(true);
    screen.object().SetActive(true);
    StartRoutine(Uncover());
}

void TransitionScreenManager::TriggerTransition() {
    Begin({});
}

void TransitionScreenManager::TriggerTransition(std::function<void()> optionalFunction) {
    if (!optionalFunction)
        engine::Log::Error(Describe() +
                           ": TriggerTransition was given an empty action to run while the view "
                           "is covered; the cover plays in and out with nothing in between");
    Begin(std::move(optionalFunction));
}

void TransitionScreenManager::TriggerTransition(engine::Ref<ScriptableEvent> optionalEvent) {
    Begin([optionalEvent] {
        if (ScriptableEvent* event = optionalEvent.get()) event->Invoke();
    });
}

void TransitionScreenManager::TriggerTransition(engine::Ref<State> optionalState) {
    // The routine belongs to this manager, so `this` outlives every call of the action.
    Begin([this, optionalState] { (*stateMachine).StartTransition(optionalState.get()); });
}

void TransitionScreenManager::TriggerTransitionAction(engine::Ref<engine::Object> target,
                                                      const std::string& operation) {
    Begin(ResolveAction(target, operation));
}

void TransitionScreenManager::Begin(std::function<void()> middle) {
    (*canvas).SetEnabled(true);
    (*transitionScreen).object().SetActive(true);
    StartRoutine(Transition(std::move(middle)));
}

engine::Routine TransitionScreenManager::Transition(std::function<void()> middle) {
    co_await engine::WaitSeconds(transitionScreen->StartIn());
    TransitionEvents::covered().Invoke();
    if (middle) middle();
    co_await engine::WaitSeconds(transitionScreen->StartOut());
    HideCover();
}

engine::Routine TransitionScreenManager::Uncover() {
    co_await engine::WaitSeconds(transitionScreen->StartOut());
    HideCover();
}

void TransitionScreenManager::HideCover() {
    (*transitionScreen).object().SetActive(false);
    TransitionEvents::uncovered().Invoke();
}

std::function<void()> TransitionScreenManager::ResolveAction(engine::Ref<engine::Object> target,
                                                             const std::string& operation) const {
    const engine::Object* t = target.get();
    if (!t) {
        engine::Log::Error(Describe() + ": TriggerTransitionAction has no target to call '" +
                           operation +
                           "' on; the cover plays in and out with nothing in between. Wire "
                           "the object the operation belongs to");
        return {};
    }
    // A component is known by its object's name; an asset or an object by its own.
    const auto* component = dynamic_cast<const engine::Component*>(t);
    const std::string& label = component ? component->object().name : t->name;
    const engine::TypeInfo* type = engine().types().TypeOf(*t);
    const engine::OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
    if (!op || op->argKind != engine::ArgKind::None || op->takesTwo()) {
        engine::Log::Error(Describe() + ": TriggerTransitionAction's target '" + label + "' (" +
                           (type ? type->name : std::string("of no registered type")) +
                           ") has no operation '" + operation +
                           "' that takes no argument; the cover plays in and out with nothing "
                           "in between");
        return {};
    }
    return [this, target, op, operation] {
        if (engine::Object* o = target.get())
            op->call(*o, engine::ArgValue{});
        else
            engine::Log::Error(Describe() + ": the target of TriggerTransitionAction '" +
                               operation +
                               "' was destroyed before the view was covered; "
                               "nothing was run under the cover");
    };
}

std::string TransitionScreenManager::Describe() const {
    return "TransitionScreenManager on '" + object().name + "'";
}

}  // namespace game
