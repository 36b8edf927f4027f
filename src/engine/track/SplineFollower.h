// Moves its object along a SplinePath: forward at a steady speed, shifted sideways and upward in
// the track's frame by a motion offset (the runner's steering), facing along the path.
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/track/SplinePath.h"

namespace engine {

// The follower advances and places its object in OnUpdate, and only while enabled; code that
// steers it (sets motionOffset) in its own OnUpdate may thus land a frame later, and whatever
// reads the placed object in OnLateUpdate (cameras) sees this frame's placement.
class SplineFollower : public Component {
public:
    // Track units (world units along the path) per second of scaled time; negative runs back.
    float followSpeed = 0;
    // x along the track's right, y along its up, in world units. Applied at every placement.
    Vector2 motionOffset;
    // Invoked the first time the follower reaches percent 1; again only after SetPercent below
    // 1 or a new SetPath.
    ActionList<> onEndReached;

    SplinePath* path() const { return path_.get(); }
    // Binds a path (nullptr unbinds) and starts over at percent 0, placing the object at once.
    void SetPath(SplinePath* path);

    double percent() const { return percent_; }
    // Moves to `percent` (clamped to [0, 1]) and places the object at once, enabled or not.
    void SetPercent(double percent);

    // The path point at the current percent, without the offset (the start of the object's own
    // placement when there is no path).
    [[nodiscard]] SplineSample Current() const;
    // Places the object at the current percent plus the offset, facing along the path.
    void Place();

    void OnUpdate() override;

private:
    Ref<SplinePath> path_;
    double percent_ = 0;
    bool endReported_ = false;
};

}  // namespace engine
