// The data of a drawn line or trail: its points, colours and widths. The renderer reads
// WorldPoints(); as a trail it records its object's path while emitting and lets old points go.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// A line keeps the points it is given. A trail (trail = true) adds its object's position in
// OnLateUpdate while emitting, once it is minVertexDistance from the last point, and drops points
// older than `time` seconds of scaled time, emitting or not. Trails are meant for world space: in
// local space the object's own position is always the origin.
class LineDrawing : public Component {
public:
    bool useWorldSpace = true;  // points are world positions, else in the object's local space
    Color startColor = Color::white();
    Color endColor = Color::white();
    float startWidth = 0.1f;
    float endWidth = 0.1f;

    bool trail = false;
    bool emitting = true;            // trails only
    float minVertexDistance = 0.1f;  // trails only
    float time = 1.0f;               // trails only: seconds a point lives; 0 or less: for ever

    const std::vector<Vector3>& points() const { return points_; }
    size_t pointCount() const { return points_.size(); }
    void SetPoints(std::vector<Vector3> points);
    void AddPoint(Vector3 point);
    void Clear();
    // Seconds since each point was added (same order as points()), for fading a trail's tail.
    const std::vector<float>& ages() const { return ages_; }
    // The points in world space, first to last.
    [[nodiscard]] std::vector<Vector3> WorldPoints() const;

    void OnLateUpdate() override;
    // Joining and leaving the render registry (RenderSystem).
    void OnEnable() final;
    void OnDisable() final;

private:
    std::vector<Vector3> points_;  // oldest first
    std::vector<float> ages_;
};

}  // namespace engine
