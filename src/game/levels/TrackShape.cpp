/*
 * Traces the pieces once, in the constructor, into samples a quarter unit apart, and keeps their
 * bounding box. Later queries read those samples instead of integrating again, and extend the line
 * straight beyond either end. The origin is stored as the first sample even without pieces, so
 * there is a last sample to read.
 */
#include "game/levels/TrackShape.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"

namespace game {

namespace {
constexpr double kDegrees = 3.14159265358979323846 / 180.0;
}

engine::Vector3 TrackShape::Sample::position() const {
    return {static_cast<float>(x), 0.0f, static_cast<float>(z)};
}

engine::Vector3 TrackShape::Sample::forward() const {
    const double h = heading * kDegrees;
    return {static_cast<float>(std::sin(h)), 0.0f, static_cast<float>(std::cos(h))};
}

engine::Vector3 TrackShape::Sample::right() const {
    const double h = heading * kDegrees;
    // The forward vector turned a quarter clockwise: heading 0 gives +x, heading 90 gives -z.
    return {static_cast<float>(std::cos(h)), 0.0f, static_cast<float>(-std::sin(h))};
}

engine::Vector3 TrackShape::Sample::Offset(double lateral, double y) const {
    const double h = heading * kDegrees;
    return {static_cast<float>(x + std::cos(h) * lateral), static_cast<float>(y),
            static_cast<float>(z - std::sin(h) * lateral)};
}

int TrackShape::StepsOf(double length) {
    // A length of 10 takes 40 steps. A length of 0.1 rounds to 0 and is raised to 1, so even the
    // shortest piece advances the track and the turn rate has no zero divisor.
    return std::max(1, engine::Mathf::SaturateToInt(std::nearbyint(length / kStep)));
}

TrackShape::TrackShape(const std::vector<TrackPiece>& pieces) {
    Sample at;
    samples_.push_back(at);
    for (const TrackPiece& piece : pieces) {
        const int n = StepsOf(piece.length);
        const double rate = static_cast<double>(piece.turn) / n;
        for (int i = 0; i < n; ++i) {
            // Each step goes along its middle heading, so a steady turn traces a true arc.
            const double mid = (at.heading + rate / 2) * kDegrees;
            at.x += std::sin(mid) * kStep;
            at.z += std::cos(mid) * kStep;
            at.heading += rate;
            // The step of 0.25 is exact in binary, so the sum does not drift and sample i lies at
            // i * kStep, which At relies on.
            at.distance += kStep;
            samples_.push_back(at);
        }
    }
    // The box starts from zeros, which is right because the first sample is the origin.
    for (const Sample& s : samples_) {
        minX_ = std::min(minX_, s.x);
        maxX_ = std::max(maxX_, s.x);
        minZ_ = std::min(minZ_, s.z);
        maxZ_ = std::max(maxZ_, s.z);
    }
}

TrackShape::Sample TrackShape::At(double distance) const {
    // The track starts with heading 0, so behind it x stays 0 and z equals the negative distance.
    if (distance < 0) return {distance, 0, distance, 0};
    const Sample& end = samples_.back();
    if (distance > end.distance) {
        Sample on = end;
        const double past = distance - end.distance, h = end.heading * kDegrees;
        on.distance = distance;
        on.x += std::sin(h) * past;
        on.z += std::cos(h) * past;
        return on;
    }
    // A distance halfway between two steps goes to the even one.
    const auto i = static_cast<size_t>(std::nearbyint(distance / kStep));
    return samples_[std::min(i, samples_.size() - 1)];
}

std::vector<engine::Vector3> TrackShape::ControlPoints() const {
    std::vector<engine::Vector3> points;
    // Stopping half a unit short avoids two nearly coincident points: a length of 12.25 gives 0, 6
    // and the end, leaving out 12.
    for (double s = 0; s < length() - 0.5; s += kPointSpacing) points.push_back(At(s).position());
    points.push_back(samples_.back().position());
    return points;
}

}  // namespace game
