// Tests that step physics: frames of exactly one physics step each, boxes and a ground slab built
// in one line, and how far a ball joint's two points have drifted apart.
#pragma once

#include <string>

#include "EngineFixture.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/Collider.h"

namespace testing_support {

class PhysicsTest : public EngineTest {
protected:
    static constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step

    void PhysicsSteps(int n) { Step(n, kStep); }

    // A static box collider (a trigger when `trigger`) centred on `position`.
    engine::SceneObject& BoxAt(const std::string& name, engine::Vector3 position,
                               engine::Vector3 size, bool trigger) {
        engine::SceneObject& o = Create(name);
        o.transform().SetPosition(position);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return o;
    }
    // A static slab `width` wide and deep, one thick, its top at y = 0.
    engine::SceneObject& Ground(float width) {
        engine::SceneObject& o = Create("Ground");
        o.transform().SetPosition({0, -0.5f, 0});
        o.AddComponent<engine::BoxCollider>().size = {width, 1, width};
        return o;
    }
};

// How far apart the joint's two points are now: its anchor on its own object, and the connected
// anchor on the connected body (or in the world without one).
inline float JointGap(const engine::BallJoint& j) {
    const engine::Vector3 a = j.transform().TransformPoint(j.anchor);
    const engine::Vector3 b = j.connectedBody
                                  ? j.connectedBody->transform().TransformPoint(j.connectedAnchor)
                                  : j.connectedAnchor;
    return (a - b).magnitude();
}

}  // namespace testing_support
