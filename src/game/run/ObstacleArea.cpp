/*
 * Settles an obstacle's lane once at creation, taking both the random side and the lane's x from
 * Gate, so gates and obstacles share one rule.
 */
#include "game/run/ObstacleArea.h"

#include <optional>

namespace game {

void ObstacleArea::OnCreate() {
    engine::Transform& obstacle = obstacleTransform->transform();
    if (isRandomSide) myObstacleSide = Gate::RandomSide();
    if (isCentered) return;
    const std::optional<float> x = Gate::LaneX(myObstacleSide, kLaneX);
    if (!x) return;
    const engine::Vector3 p = obstacle.localPosition();
    obstacle.SetLocalPosition({*x, p.y, p.z});
}

}  // namespace game
