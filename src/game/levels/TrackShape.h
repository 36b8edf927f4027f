// The centre line of a level's track, traced from its pieces: each piece is a length and the
// degrees the track turns by over it, at a steady rate (positive turns right). The track starts
// at the origin heading along +z, in the plane y = 0 of the track's own space.
#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace game {

// One piece of a track, written [length, turn] in content.
struct TrackPiece {
    float length = 0;
    float turn = 0;  // degrees over the length, positive to the right
};

class TrackShape {
public:
    // The tracing step: piece lengths count in whole steps (at least one), and every position
    // asked for comes from the step nearest to it.
    static constexpr double kStep = 0.25;
    // The spline's control points are this far apart along the track (and one at the very end).
    static constexpr double kPointSpacing = 6.0;
    // The tightest turn a piece may make (radius in world units): the road, 8 wide with its
    // kerbs half a unit each side, folds over itself below this.
    static constexpr double kMinTurnRadius = 4.5;
    // The longest track content may lay out: ten minutes and more of running. Each step of it is
    // a sample, so this also bounds what a track costs to build.
    static constexpr double kMaxLength = 10000;

    // A point of the centre line; right is the unit vector across the track to the right.
    struct Sample {
        double distance = 0;
        double x = 0, z = 0;
        double heading = 0;  // degrees, clockwise from +z seen from above

        engine::Vector3 position() const;
        engine::Vector3 forward() const;
        engine::Vector3 right() const;
        // The point `lateral` units to the right, at height y.
        engine::Vector3 Offset(double lateral, double y = 0) const;
    };

    TrackShape() : TrackShape(std::vector<TrackPiece>{}) {}
    explicit TrackShape(const std::vector<TrackPiece>& pieces);

    // Distance from the start to the end.
    double length() const { return samples_.back().distance; }
    // The centre line at `distance` from the start: behind the start it runs straight back (the
    // road's run-up), past the end straight on; in between, the traced step nearest to it.
    Sample At(double distance) const;
    // The spline's control points: every kPointSpacing from the start (none within half a unit
    // of the end) and the end itself.
    std::vector<engine::Vector3> ControlPoints() const;
    // The box of the traced centre line in x and z.
    double minX() const { return minX_; }
    double maxX() const { return maxX_; }
    double minZ() const { return minZ_; }
    double maxZ() const { return maxZ_; }

    // The number of tracing steps a piece of this length takes.
    static int StepsOf(double length);

private:
    std::vector<Sample> samples_;
    double minX_ = 0, maxX_ = 0, minZ_ = 0, maxZ_ = 0;
};

}  // namespace game
