// The data of a drawn line or trail: its points, colours and widths. The renderer reads
// WorldPoints(); as a trail it records its object's path while emitting and lets old points go.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// The two colours a line runs through, from its first point to its last.
struct ColorGradient {
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool operator==(const ColorGradient&) const = default;
};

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
    // Drops the oldest points so that at most `count` remain; keeps the room it had.
    void KeepLast(size_t count);
    ColorGradient colorGradient() const { return {startColor, endColor}; }
    void SetColorGradient(const ColorGradient& g) {
        startColor = g.startColor;
        endColor = g.endColor;
    }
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
