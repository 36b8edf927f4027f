// Field and operation names are the C++ member names, so content reads like the code.
#include "game/presentation/FeedbackTypes.h"

#include "game/presentation/HapticHandler.h"

namespace game {

namespace {

void RegisterHaptics(engine::TypeRegistry& r) {
    using H = HapticHandler;
    r.AddComponent<H>("HapticHandler")
        .Operation("Light", &H::Light)
        .Operation("Medium", &H::Medium)
        .Operation("Heavy", &H::Heavy)
        .Operation("Success", &H::Success);
}

}  // namespace

void RegisterFeedbackTypes(engine::TypeRegistry& registry) {
    RegisterHaptics(registry);
}

}  // namespace game
