/*
 * Keeps a percent along the path and turns it into the object's position and rotation. An update
 * advances the percent by speed times frame time, places the object, then reports the end once;
 * SetPath, or SetPercent below 1, arms that report again.
 */
#include "engine/track/SplineFollower.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void SplineFollower::SetPath(SplinePath* path) {
    path_ = path;
    percent_ = 0;
    endReported_ = false;
    Place();
}

void SplineFollower::SetPercent(double percent) {
    percent_ = std::clamp(percent, 0.0, 1.0);
    if (percent_ < 1.0) endReported_ = false;
    Place();
}

SplineSample SplineFollower::Current() const {
    if (SplinePath* p = path_.get()) return p->Evaluate(percent_);
    const Transform& t = transform();
    return {t.position(), t.forward(), t.up(), percent_};
}

void SplineFollower::Place() {
    SplinePath* p = path_.get();
    if (!p) return;
    SplineSample s = p->Evaluate(percent_);
    transform().SetPositionAndRotation(
        s.position + s.right() * motionOffset.x + s.up * motionOffset.y, s.rotation());
}

void SplineFollower::OnUpdate() {
    SplinePath* p = path_.get();
    if (!p) return;
    float dt = engine().time().deltaTime;
    if (followSpeed != 0 && dt > 0) percent_ = p->Travel(percent_, followSpeed * dt);
    Place();
    // Tested even when nothing moved, so SetPercent(1) fires the event on the next update, not
    // inside the setter.
    if (percent_ >= 1.0 && !endReported_) {
        endReported_ = true;  // before the call: a throwing listener must not make it fire again
        onEndReached.Invoke();
    }
}

}  // namespace engine
