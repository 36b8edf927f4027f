// GateTextFeedback: a floating text over every gate taken ("+10", "-5"), from the scene's
// TextFeedbackPool. The text is left under `textParent` (empty: the scene root), so it stays
// where the gate was while the runner runs on.
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/run/RunEvents.h"

namespace game {

class GateTextFeedback : public engine::Component {
public:
    // Where texts appear (its world position when the gate is taken); empty: this object.
    engine::Ref<engine::SceneObject> spawnPoint;
    // What texts are left under; empty: the scene root.
    engine::Ref<engine::SceneObject> textParent;

    // Listens to the gates taken while enabled.
    void OnEnable() override;
    void OnDisable() override;

    // The text of a gate: "+N" for ADD, "-N" for REMOVE, "xN" and "/N" for MULTIPLY and DIVIDE,
    // N in the compact number format. Written into `buffer`, which it returns a view of.
    static std::string_view GateText(const RunEvents::GateTaken& gate, char (&buffer)[32]);

private:
    void OnGateTaken(const RunEvents::GateTaken& gate);

    engine::Listening<const RunEvents::GateTaken&> listener_;
};

}  // namespace game
