// A smooth path through control points, placed by its object's transform: the level tracks the
// runner follows. Positions along it are asked for by percent of its length (0 = first point,
// 1 = last), so equal percent steps cover equal distances however the points are spaced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Math.h"

namespace engine {

// A point on the path, in world space.
struct SplineSample {
    Vector3 position;
    Vector3 tangent = Vector3::forward();  // unit, in the direction of increasing percent
    Vector3 up = Vector3::up();            // unit, perpendicular to the tangent
    double percent = 0;

    // Perpendicular to tangent and up; where a sideways offset goes.
    Vector3 right() const { return Vector3::Cross(up, tangent); }
    // Forward along the tangent, with the path's up.
    Quaternion rotation() const { return Quaternion::LookRotation(tangent, up); }
};

// The curve is a Catmull-Rom spline through every control point (centripetal by default, which
// never loops or overshoots between unevenly spaced points), open at both ends. It is sampled into
// an arc-length table in world space; the table is rebuilt on Rebuild(), and lazily on the next
// query after the points change through the setters or the object's world placement changes.
//
// Up is the transform's up made perpendicular to the tangent, so a track that climbs and turns
// never rolls. Where the path runs along that axis the previous up is carried on; past it the
// frame turns over, as a rider going over the top would: no loops.
class SplinePath : public Component {
public:
    enum class Parameterization { Centripetal, Uniform };

    Parameterization parameterization = Parameterization::Centripetal;
    // Table entries per curve segment; more gives a closer arc length (changes need Rebuild()).
    int samplesPerSegment = 16;

    // Control points in the object's local space. Consecutive duplicates are ignored.
    const std::vector<Vector3>& points() const { return points_; }
    void SetPoints(std::vector<Vector3> points);
    void SetPoint(size_t index, Vector3 localPoint);  // throws IndexOutOfRangeError
    void AddPoint(Vector3 localPoint);
    size_t pointCount() const { return points_.size(); }

    // Rebuilds the sampled form now (level loading does this so the first frame pays nothing).
    void Rebuild();

    // The point at `percent`, clamped to [0, 1]. Without points: the object's own placement.
    [[nodiscard]] SplineSample Evaluate(double percent) const;
    [[nodiscard]] Vector3 EvaluatePosition(double percent) const {
        return Evaluate(percent).position;
    }
    // How far `worldPoint` lies to the right of the path's point at `percent` (negative: to the
    // left), measured along the path's right direction there: a lane's offset from the middle.
    [[nodiscard]] float Lateral(Vector3 worldPoint, double percent) const;
    // World length of the path.
    [[nodiscard]] float length() const;
    // Percent of the point `distance` world units from the start, clamped, and back.
    [[nodiscard]] double PercentAtDistance(float distance) const;
    [[nodiscard]] float DistanceAtPercent(double percent) const;
    // The percent reached by moving `distance` world units (negative: backwards) from
    // `fromPercent`; clamped to [0, 1]. A path of zero length jumps to the end it moves toward.
    [[nodiscard]] double Travel(double fromPercent, float distance) const;
    // Percent of the point of the path nearest to `worldPoint`. Looks closely only at the parts
    // of the path whose boxes could hold a nearer point, so asking for many points every frame
    // on a long path stays cheap.
    [[nodiscard]] double Project(Vector3 worldPoint) const;
    // Project, looking only at the stretch of path within `window` world units of `nearPercent`:
    // the same answer while the nearest point lies there (a point followed from frame to frame,
    // from where it was last), at a cost that does not grow with the path's length, and a path
    // that curves back near itself can't catch a point on another stretch.
    [[nodiscard]] double ProjectNear(Vector3 worldPoint, double nearPercent, float window) const;

private:
    // p(u) = a + b u + c u^2 + d u^3 for u in [0, 1], local space.
    struct Segment {
        Vector3 a, b, c, d;
        Vector3 Position(float u) const { return a + (b + (c + d * u) * u) * u; }
        Vector3 Derivative(float u) const { return b + (c * 2.0f + d * (3.0f * u)) * u; }
    };
    struct Entry {
        float distance;  // world distance from the start
        float u;         // segment index + parameter within it
        // World distance per unit of u, arriving here and leaving (they differ where segments
        // meet).
        float speedIn, speedOut;
        Vector3 position;
        Vector3 up;
    };

    void EnsureBuilt() const;
    void Build() const;
    void BuildBoxes() const;
    bool PlacementChanged() const;
    SplineSample SampleAt(float u, double percent, Vector3 upHint) const;
    // The nearest point to `worldPoint` on the table's segment i (entries i and i + 1): its square
    // distance to the point, and its distance along the path.
    std::pair<float, float> NearestOnSegment(size_t i, Vector3 worldPoint) const;
    // Index of the last entry at or before `distance`.
    size_t EntryBefore(float distance) const;
    // The curve parameter at `distance`, between entries i and i + 1.
    float ParameterAt(size_t i, float distance) const;

    std::vector<Vector3> points_;
    mutable std::vector<Segment> segments_;
    mutable std::vector<Entry> table_;
    // Where Project looks: world boxes around runs of kRun consecutive table segments (level 0),
    // then boxes around runs of kRun boxes of the level below, up to a level of at most kRun.
    static constexpr size_t kRun = 16;
    mutable std::vector<std::vector<Bounds>> boxes_;
    mutable bool dirty_ = true;
    mutable Vector3 builtPosition_;
    mutable Quaternion builtRotation_;
    mutable Vector3 builtScale_;
    mutable Vector3 builtUp_;
    // The transform's placement version when the placement was last found as built.
    mutable uint64_t checkedVersion_ = 0;
};

}  // namespace engine
