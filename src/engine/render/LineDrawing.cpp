/*
 * Stores a line's points beside their ages and, for a trail, renews both in OnLateUpdate. Every
 * edit to one vector is matched in the other, so an index means the same point in both. A trail
 * first ages its points, then drops expired ones from the front, and last may append the object's
 * position with age 0.
 */
#include "engine/render/LineDrawing.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void LineDrawing::OnEnable() {
    RenderSystem::Of(engine()).Join(*this, RenderSystem::Kind::Line);
}
void LineDrawing::OnDisable() {
    if (RenderSystem* s = RenderSystem::Find(engine())) s->Leave(*this);
}

void LineDrawing::SetPoints(std::vector<Vector3> points) {
    points_ = std::move(points);
    ages_.assign(points_.size(), 0.0f);
}

void LineDrawing::AddPoint(Vector3 point) {
    points_.push_back(point);
    ages_.push_back(0.0f);
}

void LineDrawing::Clear() {
    points_.clear();
    ages_.clear();
}

void LineDrawing::KeepLast(size_t count) {
    // Returning here also keeps the unsigned subtraction below from wrapping round.
    if (points_.size() <= count) return;
    const auto drop = static_cast<std::ptrdiff_t>(points_.size() - count);
    points_.erase(points_.begin(), points_.begin() + drop);
    ages_.erase(ages_.begin(), ages_.begin() + drop);
}

std::vector<Vector3> LineDrawing::WorldPoints() const {
    if (useWorldSpace) return points_;
    std::vector<Vector3> out;
    out.reserve(points_.size());
    for (Vector3 p : points_) out.push_back(transform().TransformPoint(p));
    return out;
}

void LineDrawing::OnLateUpdate() {
    if (!trail) return;
    float dt = engine().time().deltaTime;
    for (float& age : ages_) age += dt;
    if (time > 0) {
        // Ages fall from front to back, so the expired points are a prefix.
        auto firstKept =
            std::find_if(ages_.begin(), ages_.end(), [this](float a) { return a <= time; });
        // With time 1, ages 1.2, 1.1 and 0.4 give 2 expired; if all are too old, firstKept is the
        // end and everything goes.
        size_t expired = static_cast<size_t>(firstKept - ages_.begin());
        points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));
        ages_.erase(ages_.begin(), firstKept);
    }
    if (!emitting) return;
    Vector3 p = transform().position();
    if (!useWorldSpace) p = transform().InverseTransformPoint(p);
    // The empty test must come first, as back() needs a point. A trail that has fully expired
    // therefore restarts at once, even if its object stands still.
    if (points_.empty() || (p - points_.back()).magnitude() >= minVertexDistance) AddPoint(p);
}

}  // namespace engine
