/*
 * Fits a cubic through the control points, samples it into a table of world distances, and answers
 * queries through that table. The setters only mark the table stale; queries go through
 * EnsureBuilt, which also notices a moved object and calls Build. Evaluate turns a percent into a
 * distance, the distance into a curve parameter, and that into a sample computed from the cubic
 * itself. Project and ProjectNear go the other way, measuring against the straight chords between
 * table entries. The caches are mutable, so even a const query may rewrite them.
 */
#include "engine/track/SplinePath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Errors.h"

namespace engine {

namespace {

// Below this the up axis counts as running along the tangent (about 3 degrees).
constexpr float kParallelUp = 0.05f;

// Crosses v with world up, or with world right once v is nearly vertical, because the cross
// product of parallel vectors vanishes and has no direction to normalize.
Vector3 AnyPerpendicular(Vector3 v) {
    Vector3 p = Vector3::Cross(v, std::fabs(v.y) < 0.9f ? Vector3::up() : Vector3::right());
    return p.normalized();
}

// `preferred` made perpendicular to `tangent`, or `fallback` so made where `preferred` runs
// along the tangent.
Vector3 UpFor(Vector3 tangent, Vector3 preferred, Vector3 fallback) {
    // For unit inputs the projection's length is the sine of the angle between them. A short one
    // means nearly parallel, where normalizing would blow rounding up into an arbitrary direction.
    Vector3 up = Vector3::ProjectOnPlane(preferred, tangent);
    if (up.magnitude() >= kParallelUp) return up.normalized();
    up = Vector3::ProjectOnPlane(fallback, tangent);
    if (up.magnitude() >= kParallelUp) return up.normalized();
    return AnyPerpendicular(tangent);
}

}  // namespace

void SplinePath::SetPoints(std::vector<Vector3> points) {
    points_ = std::move(points);
    dirty_ = true;
}

void SplinePath::SetPoint(size_t index, Vector3 localPoint) {
    if (index >= points_.size())
        throw IndexOutOfRangeError("Spline point " + std::to_string(index) + " of " +
                                   std::to_string(points_.size()) + " on '" + object().name + "'");
    points_[index] = localPoint;
    dirty_ = true;
}

void SplinePath::AddPoint(Vector3 localPoint) {
    points_.push_back(localPoint);
    dirty_ = true;
}

void SplinePath::Rebuild() {
    Build();
}

bool SplinePath::PlacementChanged() const {
    const Transform& t = transform();
    // Nothing on the way up moved since last looked: the placement is as it was.
    if (t.placementVersion() == checkedVersion_) return false;
    const bool changed = !(t.position() == builtPosition_) || !(t.rotation() == builtRotation_) ||
                         !(t.lossyScale() == builtScale_);
    // Remembered only while the placement still matches, which spares the next query the
    // comparison. After a real change the old version stays, so the answer remains true until
    // Build records the new placement.
    if (!changed) checkedVersion_ = t.placementVersion();
    return changed;
}

void SplinePath::EnsureBuilt() const {
    if (dirty_ || PlacementChanged()) Build();
}

void SplinePath::Build() const {
    const Transform& t = transform();
    builtPosition_ = t.position();
    builtRotation_ = t.rotation();
    builtScale_ = t.lossyScale();
    builtUp_ = t.up();
    checkedVersion_ = t.placementVersion();
    dirty_ = false;
    segments_.clear();
    table_.clear();
    boxes_.clear();

    std::vector<Vector3> p;
    p.reserve(points_.size());
    // Compares with the last point kept, not the last one read, so a run of tiny steps still
    // yields a point once it adds up to more than 1e-6 local units.
    for (Vector3 v : points_)
        if (p.empty() || (v - p.back()).sqrMagnitude() > 1e-12f) p.push_back(v);
    if (p.empty()) return;
    // A lone point becomes a constant segment and one table entry, so Evaluate works as usual. No
    // boxes are built for it, which is why Project checks the table size before touching them.
    if (p.size() == 1) {
        segments_.push_back({p[0], {}, {}, {}});
        table_.push_back({0.0f, 0.0f, 0.0f, 0.0f, t.TransformPoint(p[0]), builtUp_});
        return;
    }

    const size_t n = p.size();
    const float alpha = parameterization == Parameterization::Centripetal ? 0.5f : 0.0f;
    // The exponent is halved because it applies to a squared distance: points 4 apart give 16^0.25
    // = 2 when centripetal, and 1 when uniform. Near-zero results become 1 to keep the divisions
    // below finite.
    auto knot = [alpha](Vector3 a, Vector3 b) {
        float d = std::pow((b - a).sqrMagnitude(), alpha * 0.5f);
        return d > 1e-6f ? d : 1.0f;
    };
    segments_.reserve(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        // The ends continue straight, as if mirrored points lay beyond them.
        Vector3 p0 = i > 0 ? p[i - 1] : p[0] * 2.0f - p[1];
        Vector3 p1 = p[i], p2 = p[i + 1];
        Vector3 p3 = i + 2 < n ? p[i + 2] : p[n - 1] * 2.0f - p[n - 2];
        float t0 = knot(p0, p1), t1 = knot(p1, p2), t2 = knot(p2, p3);
        // Tangents of the non-uniform Catmull-Rom curve at p1 and p2, for a unit parameter.
        Vector3 m1 = ((p1 - p0) / t0 - (p2 - p0) / (t0 + t1) + (p2 - p1) / t1) * t1;
        Vector3 m2 = ((p2 - p1) / t1 - (p3 - p1) / (t1 + t2) + (p3 - p2) / t2) * t1;
        // Hermite coefficients: the cubic starts at p1 with slope m1 and ends at p2 with slope m2.
        // With just two points, 0 and 4 on an axis, the mirrored ends are -4 and 8, both slopes
        // come to 4, c and d cancel to 0, and the position is simply 4u.
        segments_.push_back(
            {p1, m1, p1 * -3.0f - m1 * 2.0f + p2 * 3.0f - m2, p1 * 2.0f + m1 - p2 * 2.0f + m2});
    }

    const int per = std::max(1, samplesPerSegment);
    table_.reserve(segments_.size() * per + 1);
    float distance = 0;
    Vector3 up = builtUp_;
    for (size_t s = 0; s < segments_.size(); ++s) {
        // Later segments skip j = 0, since their start is already in the table as the previous
        // segment's end. Two segments of 16 samples thus give 33 entries.
        for (int j = s == 0 ? 0 : 1; j <= per; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(per);
            Vector3 pos = t.TransformPoint(segments_[s].Position(u));
            // Length is the sum of chords between samples, slightly short of the true curve on
            // bends.
            if (!table_.empty()) distance += (pos - table_.back().position).magnitude();
            Vector3 velocity = t.TransformVector(segments_[s].Derivative(u));
            Vector3 tangent = velocity.normalized();
            // Where the curve has no direction the last up is carried on unchanged.
            if (tangent.sqrMagnitude() > 0) up = UpFor(tangent, builtUp_, up);
            float speedOut = velocity.magnitude();
            // At a joint the single shared entry also needs the speed at which the next segment
            // leaves it.
            if (j == per && s + 1 < segments_.size())
                speedOut = t.TransformVector(segments_[s + 1].Derivative(0)).magnitude();
            table_.push_back(
                {distance, static_cast<float>(s) + u, velocity.magnitude(), speedOut, pos, up});
        }
    }
    BuildBoxes();
}

size_t SplinePath::EntryBefore(float distance) const {
    // Finds the first entry beyond the distance and steps back one. Among entries at equal
    // distance this picks the last; a distance before the start gives 0, and the full length gives
    // the final entry, which has no successor.
    auto it = std::upper_bound(table_.begin(), table_.end(), distance,
                               [](float d, const Entry& e) { return d < e.distance; });
    return it == table_.begin() ? 0 : static_cast<size_t>(it - table_.begin()) - 1;
}

float SplinePath::ParameterAt(size_t i, float distance) const {
    const Entry& a = table_[i];
    const Entry& b = table_[i + 1];
    float span = b.distance - a.distance;
    float du = b.u - a.u;
    if (span <= 0) return a.u;
    float f = Mathf::Clamp01((distance - a.distance) / span);
    // Cubic in distance with du/ds = 1 / speed at both ends: the speed along a Catmull-Rom
    // segment varies a lot between short and long spans, and a straight line in u would show it.
    // Slopes are limited so the parameter never runs backwards.
    auto slope = [&](float speed) {
        return speed > 1e-6f ? std::clamp(span / speed, 0.0f, 3.0f * du) : du;
    };
    // Entry i counts with its leaving speed and entry i + 1 with its arriving speed, so both
    // slopes belong to the segment between them. When both slopes equal du the cubic is a straight
    // line: f = 0.5 gives a.u + du / 2.
    float m0 = slope(a.speedOut), m1 = slope(b.speedIn);
    float f2 = f * f, f3 = f2 * f;
    return a.u + (f3 - 2 * f2 + f) * m0 + (-2 * f3 + 3 * f2) * du + (f3 - f2) * m1;
}

SplineSample SplinePath::SampleAt(float u, double percent, Vector3 upHint) const {
    const Transform& t = transform();
    // The path's end has u equal to the segment count, so it is held to the last segment: with
    // three segments, u = 3 gives s = 2 and local = 1. Needs at least one segment.
    size_t s = std::min(static_cast<size_t>(std::max(0.0f, std::floor(u))), segments_.size() - 1);
    float local = u - static_cast<float>(s);
    SplineSample out;
    out.percent = percent;
    out.position = t.TransformPoint(segments_[s].Position(local));
    Vector3 tangent = t.TransformVector(segments_[s].Derivative(local)).normalized();
    // A single-point path has a zero derivative and faces the way its object does.
    out.tangent = tangent.sqrMagnitude() > 0 ? tangent : t.forward();
    out.up = UpFor(out.tangent, builtUp_, upHint);
    return out;
}

float SplinePath::Lateral(Vector3 worldPoint, double percent) const {
    const SplineSample s = Evaluate(percent);
    return Vector3::Dot(worldPoint - s.position, s.right());
}

SplineSample SplinePath::Evaluate(double percent) const {
    EnsureBuilt();
    percent = std::clamp(percent, 0.0, 1.0);
    if (table_.empty()) {
        const Transform& t = transform();
        return {t.position(), t.forward(), t.up(), percent};
    }
    float d = static_cast<float>(percent * table_.back().distance);
    size_t i = EntryBefore(d);
    const Entry& a = table_[i];
    // At the full length, or with a single entry, there is no following entry to interpolate
    // towards.
    if (i + 1 >= table_.size()) return SampleAt(a.u, percent, a.up);
    const Entry& b = table_[i + 1];
    float span = b.distance - a.distance;
    float f = span > 0 ? Mathf::Clamp01((d - a.distance) / span) : 0.0f;
    return SampleAt(ParameterAt(i, d), percent, Vector3::Lerp(a.up, b.up, f));
}

float SplinePath::length() const {
    EnsureBuilt();
    return table_.empty() ? 0.0f : table_.back().distance;
}

double SplinePath::PercentAtDistance(float distance) const {
    float total = length();
    return total > 0 ? std::clamp(static_cast<double>(distance) / total, 0.0, 1.0) : 0.0;
}

float SplinePath::DistanceAtPercent(double percent) const {
    return static_cast<float>(std::clamp(percent, 0.0, 1.0) * length());
}

double SplinePath::Travel(double fromPercent, float distance) const {
    float total = length();
    if (total <= 0)
        return distance > 0 ? 1.0 : distance < 0 ? 0.0 : std::clamp(fromPercent, 0.0, 1.0);
    // Divided and added in double, so that small per-frame steps on a long path are not rounded
    // away.
    return std::clamp(fromPercent + static_cast<double>(distance) / total, 0.0, 1.0);
}

namespace {
float SqrDistanceToBox(const Bounds& b, Vector3 p) {
    // On each axis at most one difference is positive, and both are negative inside the box, so a
    // point within it gets distance 0.
    const Vector3 outside = Vector3::Max(Vector3::Max(b.min - p, p - b.max), Vector3::zero());
    return outside.sqrMagnitude();
}

// The box among boxes[from, to) that looks nearest to p.
size_t NearestBox(const std::vector<Bounds>& boxes, size_t from, size_t to, Vector3 p) {
    size_t nearest = from;
    float least = std::numeric_limits<float>::max();
    for (size_t k = from; k < to; ++k)
        if (float d = SqrDistanceToBox(boxes[k], p); d < least) {
            least = d;
            nearest = k;
        }
    return nearest;
}
}  // namespace

void SplinePath::BuildBoxes() const {
    const size_t segments = table_.size() < 2 ? 0 : table_.size() - 1;
    std::vector<Bounds>& bottom = boxes_.emplace_back();
    for (size_t first = 0; first < segments; first += kRun) {
        Bounds b{table_[first].position, table_[first].position};
        // The end entry is included because 16 segments have 17 ends. With 40 segments the boxes
        // cover entries 0-16, 16-32 and 32-40.
        for (size_t i = first + 1; i <= std::min(first + kRun, segments); ++i)
            b.Encapsulate(table_[i].position);
        bottom.push_back(b);
    }
    // Each pass adds a coarser level: 1000 segments make 63 boxes, then 4. The new level is filled
    // before it is pushed, as the push may move the vectors that `below` refers to.
    while (boxes_.back().size() > kRun) {
        std::vector<Bounds> above;
        const std::vector<Bounds>& below = boxes_.back();
        for (size_t first = 0; first < below.size(); first += kRun) {
            Bounds b = below[first];
            for (size_t k = first + 1; k < std::min(first + kRun, below.size()); ++k) {
                b.Encapsulate(below[k].min);
                b.Encapsulate(below[k].max);
            }
            above.push_back(b);
        }
        boxes_.push_back(std::move(above));
    }
}

std::pair<float, float> SplinePath::NearestOnSegment(size_t i, Vector3 worldPoint) const {
    const Vector3 a = table_[i].position, ab = table_[i + 1].position - a;
    const float len2 = ab.sqrMagnitude();
    // A chord of zero length counts as its start point.
    const float f = len2 > 0 ? Mathf::Clamp01(Vector3::Dot(worldPoint - a, ab) / len2) : 0.0f;
    return {(a + ab * f - worldPoint).sqrMagnitude(),
            table_[i].distance + (table_[i + 1].distance - table_[i].distance) * f};
}

double SplinePath::Project(Vector3 worldPoint) const {
    EnsureBuilt();
    if (table_.size() < 2 || table_.back().distance <= 0) return 0.0;
    const size_t segments = table_.size() - 1;
    // The nearest point of the table's segments; of equally near ones, the first.
    float best = std::numeric_limits<float>::max();
    size_t bestIndex = segments;
    float bestDistance = 0;
    auto scan = [&](size_t box) {
        for (size_t i = box * kRun, end = std::min(i + kRun, segments); i < end; ++i) {
            const auto [d2, along] = NearestOnSegment(i, worldPoint);
            // The candidate box is scanned out of order, so ties are settled by index. Starting
            // bestIndex at `segments` puts it above every real index.
            if (d2 < best || (d2 == best && i < bestIndex)) {
                best = d2;
                bestIndex = i;
                bestDistance = along;
            }
        }
    };
    // A near candidate first, down the boxes that look nearest; then every box that could hold
    // one as near (the margin covers rounding).
    const size_t top = boxes_.size() - 1;
    size_t k = NearestBox(boxes_[top], 0, boxes_[top].size(), worldPoint);
    // Children of box k sit at k * kRun onwards one level down: box 2 leads to boxes 32-47.
    for (size_t level = top; level-- > 0;)
        k = NearestBox(boxes_[level], k * kRun, std::min((k + 1) * kRun, boxes_[level].size()),
                       worldPoint);
    scan(k);
    auto visit = [&](auto& self, size_t level, size_t box) -> void {
        // Nothing inside a box can be nearer than the box itself, so a box farther than the best
        // so far is skipped with all its children.
        if (SqrDistanceToBox(boxes_[level][box], worldPoint) > best * 1.0001f + 1e-6f) return;
        if (level == 0) return scan(box);
        for (size_t c = box * kRun, end = std::min(c + kRun, boxes_[level - 1].size()); c < end;
             ++c)
            self(self, level - 1, c);
    };
    for (size_t box = 0; box < boxes_[top].size(); ++box) visit(visit, top, box);
    return std::clamp(static_cast<double>(bestDistance) / table_.back().distance, 0.0, 1.0);
}

double SplinePath::ProjectNear(Vector3 worldPoint, double nearPercent, float window) const {
    EnsureBuilt();
    if (table_.size() < 2 || table_.back().distance <= 0) return 0.0;
    const auto near =
        static_cast<float>(std::clamp(nearPercent, 0.0, 1.0) * table_.back().distance);
    const size_t first = EntryBefore(near - window);
    // One past the segment holding the window's far edge. With entries 1 apart, near 10 and window
    // 2.5, segments 7 to 12 are searched, so the result can lie slightly outside the window.
    const size_t last = std::min(EntryBefore(near + window) + 1, table_.size() - 1);
    // The nearest point of the segments in the window; of equally near ones, the first.
    float best = std::numeric_limits<float>::max();
    float bestDistance = 0;
    for (size_t i = first; i < last; ++i) {
        const auto [d2, along] = NearestOnSegment(i, worldPoint);
        if (d2 < best) {
            best = d2;
            bestDistance = along;
        }
    }
    return std::clamp(static_cast<double>(bestDistance) / table_.back().distance, 0.0, 1.0);
}

}  // namespace engine
