// The generated shapes: the sizes MeshRenderer promises, and faces wound the way back-face
// culling expects, with normals pointing out.
#include <gtest/gtest.h>

#include <cmath>

#include "app/render/PrimitiveMesh.h"

namespace {

using engine::PrimitiveType;
using engine::Vector3;

// Builds each shape listed here and checks its geometry in two passes: one for extent, unit
// normals and valid indices, one for winding and the direction of the normals. Both walk this
// list, so a shape left out of it is tested by neither. The trace in each loop adds the shape's
// number to a failure.
const PrimitiveType kAll[] = {PrimitiveType::Cube,    PrimitiveType::Sphere,
                              PrimitiveType::Capsule, PrimitiveType::Cylinder,
                              PrimitiveType::Plane,   PrimitiveType::Quad};

TEST(PrimitiveMesh, SpansTheBoundsTheRendererReports) {
    for (PrimitiveType shape : kAll) {
        const app::PrimitiveMesh mesh = app::PrimitiveMesh::Build(shape);
        SCOPED_TRACE(static_cast<int>(shape));
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        // Seeded from a real vertex: a box started at the origin would hide a mesh that doesn't
        // reach it.
        engine::Bounds b{mesh.vertices[0].position, mesh.vertices[0].position};
        for (const auto& v : mesh.vertices) {
            b.Encapsulate(v.position);
            EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f);
        }
        const engine::Bounds want = engine::MeshRenderer::PrimitiveBounds(shape);
        EXPECT_NEAR(Vector3::Distance(b.min, want.min), 0, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(b.max, want.max), 0, 1e-4f);
        for (uint16_t i : mesh.indices) EXPECT_LT(i, mesh.vertices.size());
    }
}

TEST(PrimitiveMesh, FacesWindCounterClockwiseSeenFromOutside) {
    for (PrimitiveType shape : kAll) {
        const app::PrimitiveMesh mesh = app::PrimitiveMesh::Build(shape);
        SCOPED_TRACE(static_cast<int>(shape));
        const bool closed = shape != PrimitiveType::Plane && shape != PrimitiveType::Quad;
        int wrong = 0, inward = 0;
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            const auto& a = mesh.vertices[mesh.indices[t]];
            const auto& b = mesh.vertices[mesh.indices[t + 1]];
            const auto& c = mesh.vertices[mesh.indices[t + 2]];
            const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
            // A triangle squeezed to a line or a point has no direction to judge. The limit is on
            // the squared length, so cross products shorter than 1e-6 are skipped.
            if (face.sqrMagnitude() < 1e-12f) continue;
            // The engine's camera is left-handed: counter-clockwise on screen is a face whose
            // right-handed cross product points away from the viewer.
            const Vector3 normal = a.normal + b.normal + c.normal;
            if (Vector3::Dot(face, normal) >= 0) ++wrong;
            // Seen from the origin, a face's centre lies outwards on a closed shape built around
            // it. On a flat shape through the origin the dot product would be 0 and count as
            // inward.
            const Vector3 centre = (a.position + b.position + c.position) / 3.0f;
            if (closed && Vector3::Dot(centre, normal) <= 0) ++inward;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(inward, 0);
    }
}

}  // namespace
