// TransformVelocity: measures how fast its object moves from one frame to the next, for objects
// moved by code (a path follower) rather than by a physics body.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

class TransformVelocity : public engine::Component {
public:
    std::optional<engine::Vector3> _previousPosition;  // empty until the first measure
    engine::Vector3 velocity;                          // world units per second
    engine::Vector3 localVelocity;  // the same along the object's own axes (scale ignored)

    // After every per-frame update, so it sees this frame's move. The first frame only stores
    // the position (velocity 0). A frame whose time does not advance measures nothing and keeps
    // the last velocity: a paused or frozen frame would divide by zero.
    void OnLateUpdate() override;
};

}  // namespace game
