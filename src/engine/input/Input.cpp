/*
 * Forwards each static call to the InputState of whichever engine is current at that moment;
 * nothing is cached here. Queries go through State() and, GetTouch aside, fall back to a neutral
 * answer when it gives null. Calls that must have a system go through Simulate(), which adds one
 * on demand.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"

namespace engine {

InputState* Input::State() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<InputState>() : nullptr;
}

InputState& Input::Simulate() {
    Engine& e = Engine::Current();
    if (auto* s = e.GetSystem<InputState>()) return *s;
    return e.AddSystem<InputState>();
}

int Input::touchCount() {
    const InputState* s = State();
    return s ? s->touchCount() : 0;
}

Touch Input::GetTouch(int index) {
    const InputState* s = State();
    if (!s) throw IndexOutOfRangeError("Touch index out of range (no input system)");
    return s->touch(index);
}

bool Input::GetMouseButtonDown(int button) {
    const InputState* s = State();
    return button == 0 && s && s->primary().pressed;
}

bool Input::GetMouseButton(int button) {
    const InputState* s = State();
    return button == 0 && s && s->primary().held;
}

bool Input::GetMouseButtonUp(int button) {
    const InputState* s = State();
    return button == 0 && s && s->primary().released;
}

Vector3 Input::mousePosition() {
    const InputState* s = State();
    return s ? Vector3(s->primary().position) : Vector3::zero();
}

bool Input::multiTouchEnabled() {
    const InputState* s = State();
    return s ? s->multiTouchEnabled() : true;
}

// Unlike the getter, this needs a system to hold the setting, so it adds one when missing and
// throws when no engine runs.
void Input::SetMultiTouchEnabled(bool enabled) {
    Simulate().SetMultiTouchEnabled(enabled);
}

}  // namespace engine
