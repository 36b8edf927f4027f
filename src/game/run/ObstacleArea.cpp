#include "game/run/ObstacleArea.h"

#include "engine/core/Random.h"

namespace game {

void ObstacleArea::OnCreate() {
    engine::Transform& obstacle = obstacleTransform->transform();
    if (isRandomSide) myObstacleSide = static_cast<Gate::gateSide>(engine::Random::Range(0, 2));
    if (isCentered) return;
    float x = 0;
    switch (myObstacleSide) {
        case Gate::gateSide::LEFT:
            x = -kLaneX;
            break;
        case Gate::gateSide::RIGHT:
            x = kLaneX;
            break;
        default:
            return;
    }
    const engine::Vector3 p = obstacle.localPosition();
    obstacle.SetLocalPosition({x, p.y, p.z});
}

}  // namespace game
