/*
 * Divides the move since the stored position by the frame time, then expresses the result along
 * the object's own axes.
 */
#include "game/run/TransformVelocity.h"

#include "engine/core/Time.h"
#include "game/utils/PhysicsExtensions.h"

namespace game {

void TransformVelocity::OnLateUpdate() {
    const engine::Vector3 position = transform().position();
    if (!_previousPosition) {
        _previousPosition = position;
        velocity = engine::Vector3::zero();
    } else {
        const float dt = engine::Time::deltaTime();
        // Returns before _previousPosition is updated, so a move made during a frozen frame counts
        // in the next measure.
        if (dt <= 0) return;
        velocity = (position - *_previousPosition) / dt;
        _previousPosition = position;
    }
    localVelocity = PhysicsExtensions::LocalVelocity(transform(), velocity);
}

}  // namespace game
