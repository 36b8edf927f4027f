// Ball joints join the physics system's list while enabled; the solving is the system's.
#include "engine/physics/BallJoint.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void BallJoint::OnEnable() {
    body_ = GetComponent<PhysicsBody>();
    live_ = false;
    PhysicsSystem::Of(engine()).Register(*this);
}

void BallJoint::OnDisable() {
    if (auto* s = engine().GetSystem<PhysicsSystem>()) s->Unregister(*this);
    body_.Reset();
}

}  // namespace engine
