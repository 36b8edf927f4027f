// Ragdoll: switches a character between limbs its animator drives and limbs physics drives.
// Each part is a limb's body and collider: while the ragdoll is off the bodies are kinematic and
// the colliders off, so the limbs follow the animation and touch nothing.
#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"

namespace game {

struct RagdollPart {
    engine::Ref<engine::PhysicsBody> body;
    engine::Ref<engine::Collider> collider;
};

class Ragdoll : public engine::Component {
public:
    // Turned off while the limbs are physics-driven. May be empty.
    engine::Ref<engine::Animator> animator;
    // The physics layer FindBodies gives the limbs.
    int layer = 0;
    std::vector<RagdollPart> parts;

    // The first part's collider state; false without parts.
    [[nodiscard]] bool IsEnabled() const;
    // On: the animator off, every part's body dynamic and its collider on. Off: the reverse, and
    // each limb back at the local pose it had when the ragdoll came on (the animator re-drives
    // only what its clips animate, so physics would otherwise leave limbs where they fell). A
    // part without its body or collider is the engine's null-reference error; the parts before
    // it have been switched.
    void SetIsEnabled(bool v);
    void Enable() { SetIsEnabled(true); }
    void Disable() { SetIsEnabled(false); }

    // The parts' bodies, in part order (empty references included).
    [[nodiscard]] std::vector<engine::PhysicsBody*> Bodies() const;
    // The first part's body, or nullptr without parts.
    [[nodiscard]] engine::PhysicsBody* Root() const;
    // Rebuilds `parts` from the bodies on this object and its active children, in hierarchy
    // order, each paired with the collider on its own object (bodies without one are left out);
    // every part's object is put on `layer`.
    void FindBodies();

private:
    struct Pose {
        engine::Transform* transform = nullptr;
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    std::vector<Pose> _restPoses;  // taken when the ragdoll came on; empty while it is off
};

}  // namespace game
