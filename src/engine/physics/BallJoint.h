// A ball joint: holds a point of this object's body to a point of another body (or of the
// world), leaving the bodies free to turn about it, optionally within a cone. The physics step
// solves it after integrating the bodies; see PhysicsSystem.h.
#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SlotList.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

// Sits on the object of the body it moves (the PhysicsBody found there when the joint enables).
// A joint does something only while at least one of its two bodies is dynamic; with both
// kinematic (or kinematic and the world) it waits. Disabling the component frees the bodies.
class BallJoint : public Component {
public:
    // Empty: the joint holds the body to the fixed world point `connectedAnchor`.
    Ref<PhysicsBody> connectedBody;
    // The held point, in this object's local space (scaled with it).
    Vector3 anchor;
    // The point it is held to: in the connected body's local space, or in world space without
    // one.
    Vector3 connectedAnchor;
    // On: each time the joint comes to life (a body turns dynamic), `connectedAnchor` and
    // `connectedAxis` are taken from where the bodies are then, so the joint starts at rest in
    // the pose it finds.
    bool autoConfigureConnectedAnchor = true;
    // The twist axes the cone limit compares: this object's local one and the connected body's
    // (world space without a connected body).
    Vector3 axis = Vector3::up();
    Vector3 connectedAxis = Vector3::up();
    // When on, the angle between the two twist axes is held within coneLimit degrees.
    bool useConeLimit = false;
    float coneLimit = 45.0f;

    // The body this joint moves, or nullptr while it is disabled or there is none.
    [[nodiscard]] PhysicsBody* body() const { return body_.get(); }

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsSystem;
    static constexpr size_t kNotRegistered = kNoSlot;
    size_t slot_ = kNotRegistered;
    Ref<PhysicsBody> body_;
    bool live_ = false;  // solved last step (a body was dynamic)
};

}  // namespace engine
