// ObstacleArea: puts its obstacle in the left or right lane at creation, or leaves it where it
// was authored (centred).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/run/Gate.h"

namespace game {

class ObstacleArea : public engine::Component {
public:
    // Obstacles stand at local x = -2.25 and 2.25 in their lanes.
    static constexpr float kLaneX = 2.25f;

    engine::Ref<engine::SceneObject> obstacleTransform;
    Gate::gateSide myObstacleSide = Gate::gateSide::LEFT;
    // Draw the lane at creation (each with equal chance), also when centred.
    bool isRandomSide = false;
    bool isCentered = true;

    // Throws NullReferenceError without an obstacle, before anything else. Unless centred, the
    // obstacle's local x becomes -2.25 (LEFT) or 2.25 (RIGHT), y and z kept; another side value
    // leaves it where it is.
    void OnCreate() override;
};

}  // namespace game
