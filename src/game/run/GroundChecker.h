// GroundChecker: a short downward probe from a character's foot that tells whether it stands on
// something tagged as ground.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"

namespace game {

class GroundChecker : public engine::Component {
public:
    engine::Ref<engine::SceneObject> groundCheckPoint;  // the foot point; its up axis is "up"
    std::string groundTag;
    uint32_t groundCheckMask = engine::Physics::AllLayers;
    float groundCheckFootHeight = 0.1f;  // the probe starts this far above the foot point
    float groundCheckDistance = 0.5f;    // probe length

    // Casts down from just above the foot point, through trigger volumes, and reports whether
    // the first solid thing hit carries groundTag. Without a foot point, the engine's
    // null-reference error.
    [[nodiscard]] bool IsGrounded() const;
};

}  // namespace game
