/*
 * Builds the six primitive shapes as indexed triangle lists. Build picks a shape and drives a
 * MeshBuilder, whose helpers append flat rectangles, discs and surfaces of revolution to one mesh
 * without caring about winding. Finish then has to run last: it turns each triangle by comparing
 * it with its vertex normals and hands the mesh out.
 */
#include "app/render/PrimitiveMesh.h"

#include <cmath>
#include <utility>

namespace app {

using engine::Vector3;

namespace {
constexpr float kPi = engine::Mathf::PI;

struct MeshBuilder {
    PrimitiveMesh mesh;

    // Normalises the normal and returns the new vertex's index. Indices are 16-bit, so a mesh has
    // to stay within 65,536 vertices; the largest here, the capsule, has 18 rings of 25, which
    // makes 450.
    uint16_t Vertex(Vector3 p, Vector3 n) {
        mesh.vertices.push_back({p, n.normalized()});
        return static_cast<uint16_t>(mesh.vertices.size() - 1);
    }
    void Triangle(uint16_t a, uint16_t b, uint16_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    // The corners must go round the edge in order, since the quad is split along the diagonal from
    // a to c.
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat rectangle centred at `c`, spanned by half-extents u and v, facing n.
    void Face(Vector3 c, Vector3 u, Vector3 v, Vector3 n) {
        uint16_t a = Vertex(c - u - v, n), b = Vertex(c + u - v, n), d = Vertex(c + u + v, n),
                 e = Vertex(c - u + v, n);
        Quad(a, b, d, e);
    }
    // A surface of revolution about y: `profile` gives (radius, y, normal radius, normal y) for
    // each ring from bottom to top.
    struct Ring {
        float radius, y, nr, ny;
    };
    // Each ring gets segments + 1 vertices, the last at the same place as the first, so the band
    // closes without an index that wraps round. With 24 segments the stride is 25: vertex s of
    // ring i is first + i * 25 + s, and the one above it is 25 further on.
    void Lathe(const std::vector<Ring>& rings, int segments) {
        const auto first = static_cast<uint16_t>(mesh.vertices.size());
        for (const Ring& r : rings)
            for (int s = 0; s <= segments; ++s) {
                const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
                const float cx = std::cos(a), sz = std::sin(a);
                Vertex({r.radius * cx, r.y, r.radius * sz}, {r.nr * cx, r.ny, r.nr * sz});
            }
        const int stride = segments + 1;
        for (size_t i = 0; i + 1 < rings.size(); ++i)
            for (int s = 0; s < segments; ++s) {
                const auto a = static_cast<uint16_t>(first + i * stride + s);
                const auto b = static_cast<uint16_t>(a + 1);
                const auto c = static_cast<uint16_t>(a + stride + 1);
                const auto d = static_cast<uint16_t>(a + stride);
                // Degenerate triangles at the poles are harmless; skip the empty ones anyway.
                if (rings[i].radius > 0) Triangle(a, b, c);
                // The triangle a, b, c has its edge on the lower ring and a, c, d on the upper
                // one, so a ring without a positive radius drops just the triangle that would have
                // no width there.
                if (rings[i + 1].radius > 0) Triangle(a, c, d);
            }
    }
    // The rim has its own vertices instead of sharing the wall's, because the cap's normals point
    // along y and the wall's point outwards; shared ones would blur the edge.
    void Disc(float y, float radius, float ny, int segments) {
        const uint16_t centre = Vertex({0, y, 0}, {0, ny, 0});
        const auto first = static_cast<uint16_t>(mesh.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vertex({radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0});
        }
        for (int s = 0; s < segments; ++s)
            Triangle(centre, static_cast<uint16_t>(first + s),
                     static_cast<uint16_t>(first + s + 1));
    }
    // Hemisphere rings of `radius` about height `centreY`, from angle lat0 to lat1 (radians,
    // -pi/2 at the bottom pole).
    void AddHemisphereRings(std::vector<Ring>& rings, float radius, float centreY, float lat0,
                            float lat1, int steps) {
        for (int i = 0; i <= steps; ++i) {
            const float lat =
                lat0 + (lat1 - lat0) * static_cast<float>(i) / static_cast<float>(steps);
            rings.push_back({radius * std::cos(lat), centreY + radius * std::sin(lat),
                             std::cos(lat), std::sin(lat)});
        }
    }
    // Puts every triangle in the winding the renderer culls by (see the header).
    PrimitiveMesh Finish() {
        auto& idx = mesh.indices;
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const MeshVertex& a = mesh.vertices[idx[t]];
            const MeshVertex& b = mesh.vertices[idx[t + 1]];
            const MeshVertex& c = mesh.vertices[idx[t + 2]];
            // In a left-handed view a cross product along the normals means clockwise, so such a
            // triangle has two corners swapped. Using the sum of the three normals lets the same
            // test serve flat faces and curved ones.
            const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
            if (Vector3::Dot(face, a.normal + b.normal + c.normal) > 0)
                std::swap(idx[t + 1], idx[t + 2]);
        }
        // Moving empties the builder, so nothing may be added or finished after this.
        return std::move(mesh);
    }
};

constexpr int kSegments = 24;
}  // namespace

PrimitiveMesh PrimitiveMesh::Build(engine::PrimitiveType shape) {
    using engine::PrimitiveType;
    MeshBuilder b;
    switch (shape) {
        case PrimitiveType::Cube: {
            const float h = 0.5f;
            b.Face({h, 0, 0}, {0, 0, h}, {0, h, 0}, Vector3::right());
            b.Face({-h, 0, 0}, {0, 0, h}, {0, h, 0}, Vector3::left());
            b.Face({0, h, 0}, {h, 0, 0}, {0, 0, h}, Vector3::up());
            b.Face({0, -h, 0}, {h, 0, 0}, {0, 0, h}, Vector3::down());
            b.Face({0, 0, h}, {h, 0, 0}, {0, h, 0}, Vector3::forward());
            b.Face({0, 0, -h}, {h, 0, 0}, {0, h, 0}, Vector3::back());
            break;
        }
        case PrimitiveType::Sphere: {
            std::vector<MeshBuilder::Ring> rings;
            b.AddHemisphereRings(rings, 0.5f, 0, -kPi / 2, kPi / 2, 16);
            b.Lathe(rings, kSegments);
            break;
        }
        case PrimitiveType::Capsule: {
            std::vector<MeshBuilder::Ring> rings;
            // The two half-spheres end and begin with a ring of radius 0.5, at y -0.5 and 0.5.
            // Lathe joins neighbouring rings, so the straight wall between them comes without
            // extra code, and the whole capsule runs from y -1 to 1.
            b.AddHemisphereRings(rings, 0.5f, -0.5f, -kPi / 2, 0, 8);
            b.AddHemisphereRings(rings, 0.5f, 0.5f, 0, kPi / 2, 8);
            b.Lathe(rings, kSegments);
            break;
        }
        case PrimitiveType::Cylinder:
            b.Lathe({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, kSegments);
            b.Disc(1, 0.5f, 1, kSegments);
            b.Disc(-1, 0.5f, -1, kSegments);
            break;
        case PrimitiveType::Plane:
            // A grid rather than one quad: fog and light are worked out per vertex, and a plane is
            // often scaled to the size of the whole level.
            for (int z = 0; z < 10; ++z)
                for (int x = 0; x < 10; ++x)
                    b.Face({static_cast<float>(x) - 4.5f, 0, static_cast<float>(z) - 4.5f},
                           {0.5f, 0, 0}, {0, 0, 0.5f}, Vector3::up());
            break;
        case PrimitiveType::Quad:
            b.Face({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, Vector3::back());
            break;
    }
    return b.Finish();
}

}  // namespace app
