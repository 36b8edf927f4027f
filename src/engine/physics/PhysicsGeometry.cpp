// Box contacts use the separating-axis test over the 15 axes of two oriented boxes; the deepest
// axis gives the normal, with face axes preferred over edge axes of nearly the same depth so a
// box resting on a floor keeps the floor's normal. Contact points are approximate (the deepest
// corners), good enough for effects and the linear response the step applies.
#include "engine/physics/PhysicsGeometry.h"

#include <array>
#include <cmath>

namespace engine {

namespace {
// A box in world space: its centre, its axes (unit vectors for a unit rotation) and the half
// length along each. Index i means the same side in axis[i] and half(i), which lets the tests
// below loop over the three axes.
struct Obb {
    Vector3 c;
    std::array<Vector3, 3> axis;
    Vector3 h;
    float half(int i) const { return i == 0 ? h.x : (i == 1 ? h.y : h.z); }
};

Obb ToObb(const ColliderShape& s) {
    return {s.center,
            {s.rotation * Vector3::right(), s.rotation * Vector3::up(),
             s.rotation * Vector3::forward()},
            s.halfExtents};
}

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float Axis(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

void SetComponent(Vector3& v, int i, float value) {
    (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = value;
}

// Half the length of the box's shadow on `axis`, which must be unit for the result to be a
// distance. Half sizes 1, 2, 3 seen along the box's own second axis give 0 + 2 + 0 = 2.
float Radius(const Obb& b, Vector3 axis) {
    float r = 0;
    for (int i = 0; i < 3; ++i) r += b.half(i) * std::fabs(Vector3::Dot(b.axis[i], axis));
    return r;
}

// The mean of the corners of `b` lying furthest along `-dir` (the face, edge or corner that
// leads in that direction).
Vector3 LeadingFeature(const Obb& b, Vector3 dir) {
    std::array<Vector3, 8> corners;
    float lowest = INFINITY;
    for (int k = 0; k < 8; ++k) {
        Vector3 p = b.c;
        // Bits 0 to 2 of k choose the side along each axis, so k = 5 (binary 101) is the corner at
        // plus, minus, plus.
        for (int i = 0; i < 3; ++i) p += b.axis[i] * (((k >> i) & 1) ? b.half(i) : -b.half(i));
        corners[k] = p;
        lowest = std::min(lowest, Vector3::Dot(p, dir));
    }
    // The slack lets all corners of a nearly level face count together, so the mean lands mid-face
    // instead of jumping from corner to corner. With a largest half size of 1 it is 0.011.
    float tolerance = 1e-3f + 0.01f * std::max({b.h.x, b.h.y, b.h.z});
    Vector3 sum;
    int n = 0;
    for (const Vector3& p : corners)
        if (Vector3::Dot(p, dir) <= lowest + tolerance) {
            sum += p;
            ++n;
        }
    return sum / static_cast<float>(n);
}

std::optional<geometry::ShapeContact> BoxBox(const ColliderShape& sa, const ColliderShape& sb,
                                             float margin) {
    Obb a = ToObb(sa), b = ToObb(sb);
    Vector3 d = a.c - b.c;
    float best = INFINITY, bestScore = INFINITY;
    Vector3 bestAxis;
    int bestKind = 0;  // 0: a face of b, 1: a face of a, 2: an edge pair
    auto test = [&](Vector3 axis, int kind) {
        // Positive is the distance that would separate the boxes along this axis, negative is a
        // gap. Radii 1 and 2 with centres 2.5 apart give 0.5. A gap wider than `margin` on a
        // single axis settles that there is no contact.
        float overlap = Radius(a, axis) + Radius(b, axis) - std::fabs(Vector3::Dot(d, axis));
        if (overlap < -margin) return false;
        // Edge axes must be clearly shallower to win; otherwise resting contacts would flicker.
        float score = kind == 2 ? overlap + 0.05f * std::fabs(overlap) + 1e-4f : overlap;
        // Strictly less, so on equal scores the axis tested first stays, b's faces before a's.
        // Against a face at 0.1, an edge overlap of 0.096 scores 0.1009 and loses, while 0.09
        // scores 0.0946 and wins.
        if (score < bestScore) {
            bestScore = score;
            // The score only decides the choice; the reported depth is the true overlap.
            best = overlap;
            bestAxis = Vector3::Dot(d, axis) >= 0 ? axis : -axis;
            bestKind = kind;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(b.axis[i], 0)) return std::nullopt;
    for (int i = 0; i < 3; ++i)
        if (!test(a.axis[i], 1)) return std::nullopt;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Vector3 axis = Vector3::Cross(a.axis[i], b.axis[j]);
            // The cross product of two unit axes is as long as the sine of the angle between them.
            // It must be divided out, or the overlap would come out too small and win wrongly.
            float len = axis.magnitude();
            if (len < 1e-4f) continue;  // parallel edges: covered by the face axes
            if (!test(axis / len, 2)) return std::nullopt;
        }
    geometry::ShapeContact c;
    c.normal = bestAxis;
    c.depth = best;
    // bestAxis points from b towards a: a's corners leading against it touch b's face, and
    // b's corners leading along it touch a's face.
    if (bestKind == 0)
        c.point = LeadingFeature(a, bestAxis);
    else if (bestKind == 1)
        c.point = LeadingFeature(b, -bestAxis);
    else
        c.point = (LeadingFeature(a, bestAxis) + LeadingFeature(b, -bestAxis)) * 0.5f;
    return c;
}

// Pushes the sphere out of the box.
std::optional<geometry::ShapeContact> SphereBox(const ColliderShape& sphere,
                                                const ColliderShape& box, float margin) {
    Quaternion inv = Quaternion::Inverse(box.rotation);
    Vector3 p = inv * (sphere.center - box.center);
    Vector3 h = box.halfExtents;
    // Clamping the centre to the box gives the box's closest point. For a centre inside, q equals
    // p and leaves no direction to push along, hence the separate branch.
    Vector3 q = Vector3::Max(-h, Vector3::Min(p, h));
    geometry::ShapeContact c;
    if (std::fabs(p.x) <= h.x && std::fabs(p.y) <= h.y && std::fabs(p.z) <= h.z) {
        // Centre inside: leave through the nearest face.
        int axis = 0;
        float nearest = INFINITY;
        for (int i = 0; i < 3; ++i) {
            float gap = Axis(h, i) - std::fabs(Axis(p, i));
            if (gap < nearest) {
                nearest = gap;
                axis = i;
            }
        }
        Vector3 local;
        float sign = Axis(p, axis) >= 0 ? 1.0f : -1.0f;
        SetComponent(local, axis, sign);
        Vector3 onFace = p;
        SetComponent(onFace, axis, sign * Axis(h, axis));
        c.normal = box.rotation * local;
        // The centre first has to reach the face and then clear it by the radius: 0.2 below the
        // face with radius 0.5 gives a depth of 0.7.
        c.depth = sphere.radius + nearest;
        c.point = box.center + box.rotation * onFace;
        return c;
    }
    Vector3 diff = p - q;
    float dist = diff.magnitude();
    c.depth = sphere.radius - dist;
    if (c.depth < -margin) return std::nullopt;
    // The division holds because the centre is beyond at least one face here, so p and q differ.
    c.normal = box.rotation * (diff / dist);
    c.point = box.center + box.rotation * q;
    return c;
}

std::optional<geometry::ShapeContact> SphereSphere(const ColliderShape& a, const ColliderShape& b,
                                                   float margin) {
    Vector3 d = a.center - b.center;
    float dist = d.magnitude();
    geometry::ShapeContact c;
    c.depth = a.radius + b.radius - dist;
    if (c.depth < -margin) return std::nullopt;
    // Coincident centres have no direction between them; up is an arbitrary but valid unit normal.
    c.normal = dist > 1e-6f ? d / dist : Vector3::up();
    c.point = b.center + c.normal * b.radius;
    return c;
}
}  // namespace

Bounds ColliderShape::bounds() const {
    if (kind == Kind::Sphere) {
        Vector3 r{radius, radius, radius};
        return {center - r, center + r};
    }
    // Summing the absolute components of the scaled axes gives the tightest world-aligned half
    // size. Half sizes of 1 turned 45 degrees about one axis reach 0.707 + 0.707 = 1.414 along the
    // other two.
    Vector3 e = Abs(rotation * Vector3::right()) * halfExtents.x +
                Abs(rotation * Vector3::up()) * halfExtents.y +
                Abs(rotation * Vector3::forward()) * halfExtents.z;
    return {center - e, center + e};
}

namespace geometry {

std::optional<ShapeContact> Contact(const ColliderShape& a, const ColliderShape& b, float margin) {
    using K = ColliderShape::Kind;
    if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b, margin);
    if (a.kind == K::Sphere && b.kind == K::Sphere) return SphereSphere(a, b, margin);
    if (a.kind == K::Sphere) return SphereBox(a, b, margin);
    // Only box against sphere is left. SphereBox takes the sphere first and returns the normal
    // that pushes the sphere, which is b here, so it is flipped to push a.
    auto c = SphereBox(b, a, margin);
    if (c) c->normal = -c->normal;
    return c;
}

bool Overlap(const ColliderShape& a, const ColliderShape& b) {
    using K = ColliderShape::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere) {
        // Squared distances spare the square root, and the strict comparison keeps shapes that
        // merely touch from overlapping.
        float r = a.radius + b.radius;
        return (a.center - b.center).sqrMagnitude() < r * r;
    }
    if (a.kind == K::Sphere || b.kind == K::Sphere) {
        const ColliderShape& sphere = a.kind == K::Sphere ? a : b;
        const ColliderShape& box = a.kind == K::Sphere ? b : a;
        Vector3 p = Quaternion::Inverse(box.rotation) * (sphere.center - box.center);
        Vector3 q = Vector3::Max(-box.halfExtents, Vector3::Min(p, box.halfExtents));
        return (p - q).sqrMagnitude() < sphere.radius * sphere.radius;
    }
    // Separating axes in a's frame: r[i][j] turns b's axis j into a's axes.
    Obb oa = ToObb(a), ob = ToObb(b);
    float r[3][3], ar[3][3], t[3];
    Vector3 d = ob.c - oa.c;
    for (int i = 0; i < 3; ++i) {
        t[i] = Vector3::Dot(d, oa.axis[i]);
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(oa.axis[i], ob.axis[j]);
            ar[i][j] =
                std::fabs(r[i][j]) + 1e-6f;  // keeps parallel edge axes from passing by rounding
        }
    }
    float ha[3] = {oa.h.x, oa.h.y, oa.h.z}, hb[3] = {ob.h.x, ob.h.y, ob.h.z};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) >= ha[i] + hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2])
            return false;
    for (int j = 0; j < 3; ++j) {
        float dist = std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]);
        if (dist >= hb[j] + ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is a's edge i crossed with b's edge j, left unnormalised: both radii and
            // the distance carry the same factor, so the comparison still holds.
            float ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
            float rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
            float dist = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (dist >= ra + rb) return false;
        }
    }
    return true;
}

std::optional<RayShapeHit> Raycast(const ColliderShape& shape, Vector3 origin, Vector3 direction,
                                   float maxDistance) {
    if (shape.kind == ColliderShape::Kind::Sphere) {
        Vector3 m = origin - shape.center;
        // With a unit direction the hit distances solve t*t + 2*b*t + c = 0; another length would
        // make this form wrong.
        float b = Vector3::Dot(m, direction);
        float c = m.sqrMagnitude() - shape.radius * shape.radius;
        if (c <= 0 || b > 0) return std::nullopt;  // inside, or pointing away
        float disc = b * b - c;
        if (disc < 0) return std::nullopt;
        // The smaller root is the entry. From 5 units away, straight at a sphere of radius 1, b =
        // -5 and c = 24, so t = 5 - 1 = 4.
        float t = -b - std::sqrt(disc);
        if (t > maxDistance) return std::nullopt;
        return RayShapeHit{t, (origin + direction * t - shape.center).normalized()};
    }
    Quaternion inv = Quaternion::Inverse(shape.rotation);
    // In the box's own frame the faces are axis-aligned slabs. Rotation keeps lengths, so
    // distances found here are valid in the world too.
    Vector3 o = inv * (origin - shape.center);
    Vector3 d = inv * direction;
    float tNear = -INFINITY, tFar = INFINITY;
    Vector3 normal;
    for (int i = 0; i < 3; ++i) {
        float oi = Axis(o, i), di = Axis(d, i), hi = Axis(shape.halfExtents, i);
        if (std::fabs(di) < 1e-9f) {
            // A ray parallel to this slab never crosses its planes: it misses if it starts outside
            // and is otherwise unrestricted by it.
            if (std::fabs(oi) > hi) return std::nullopt;
            continue;
        }
        float t1 = (-hi - oi) / di, t2 = (hi - oi) / di;
        float sign = -1.0f;  // entering through the -h face when moving towards +
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        // The ray is inside the box once it has entered all slabs, so the last one entered
        // supplies the face that was hit.
        if (t1 > tNear) {
            tNear = t1;
            normal = Vector3::zero();
            SetComponent(normal, i, sign);
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return std::nullopt;
    }
    if (tNear < 0 || tNear > maxDistance) return std::nullopt;  // behind, inside or too far
    return RayShapeHit{tNear, shape.rotation * normal};
}

bool RayHitsBounds(const Bounds& b, Vector3 origin, Vector3 direction, float maxDistance) {
    // Starting at 0 rather than minus infinity makes an origin inside the box count as a hit,
    // unlike Raycast: the shape within the bounds may still lie ahead.
    float tNear = 0, tFar = maxDistance;
    for (int i = 0; i < 3; ++i) {
        float oi = Axis(origin, i), di = Axis(direction, i);
        float lo = Axis(b.min, i), hi = Axis(b.max, i);
        if (std::fabs(di) < 1e-9f) {
            if (oi < lo || oi > hi) return false;
            continue;
        }
        float t1 = (lo - oi) / di, t2 = (hi - oi) / di;
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    return true;
}

}  // namespace geometry
}  // namespace engine
