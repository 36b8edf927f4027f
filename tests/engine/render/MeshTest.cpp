// A mesh built at run time: what Set accepts, the box and revision it keeps, and the bounds a
// MeshRenderer drawing it reports under its object's placement.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Errors.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace {

using engine::Mesh;
using engine::Vector3;

// A quad in x-z facing up, from (0, 0, 0) to (2, 0, 4), as two sub-meshes of one triangle.
void SetQuad(Mesh& mesh) {
    mesh.Set({{0, 0, 0}, {2, 0, 0}, {2, 0, 4}, {0, 0, 4}}, std::vector<Vector3>(4, Vector3::up()),
             {0, 2, 1, 0, 3, 2}, {{0, 3}, {3, 3}});
}

TEST(Mesh, KeepsItsBoxAndRevisionAndRefusesWhatIsNotWholeTrianglesOfItsVertices) {
    Mesh mesh;
    SetQuad(mesh);
    EXPECT_EQ(mesh.bounds(), (engine::Bounds{{0, 0, 0}, {2, 0, 4}}));
    EXPECT_EQ(mesh.subMeshes().size(), 2u);
    const uint64_t revision = mesh.revision();

    const std::vector<Vector3> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<Vector3> up(3, Vector3::up());
    struct Bad {
        std::vector<Vector3> normals;
        std::vector<uint32_t> indices;
        std::vector<Mesh::SubMesh> subMeshes;
    };
    const Bad bad[] = {
        {{Vector3::up()}, {0, 1, 2}, {}},            // normals short
        {up, {0, 1}, {}},                            // not whole triangles
        {up, {0, 1, 3}, {}},                         // past the vertices
        {up, {0, 1, 2}, {{0, 6}}},                   // sub-mesh past the indices
        {up, {0, 1, 2, 0, 2, 1}, {{1, 3}, {4, 2}}},  // sub-mesh not whole triangles
    };
    for (const Bad& b : bad) {
        EXPECT_THROW(mesh.Set(three, b.normals, b.indices, b.subMeshes),
                     engine::ArgumentOutOfRangeError);
        EXPECT_EQ(mesh.vertexCount(), 4u) << "a refused Set leaves the mesh as it was";
        EXPECT_EQ(mesh.revision(), revision);
    }
    // No sub-meshes: one covers every index.
    mesh.Set(three, up, {0, 1, 2});
    ASSERT_EQ(mesh.subMeshes().size(), 1u);
    EXPECT_EQ(mesh.subMeshes()[0].indexCount, 3u);
    EXPECT_NE(mesh.revision(), revision);
}

class MeshRendererGeometryTest : public testing_support::EngineTest {};

TEST_F(MeshRendererGeometryTest, BoundsAreTheMeshBoxUnderTheObjectsPlacement) {
    auto mesh = std::make_shared<Mesh>();
    SetQuad(*mesh);
    auto& o = Create("Road");
    o.transform().SetPosition({10, 1, 0});
    o.transform().SetLocalScale({2, 1, 1});
    auto& renderer = o.AddComponent<engine::MeshRenderer>();
    renderer.geometry = mesh;
    EXPECT_EQ(renderer.localBounds(), mesh->bounds());
    EXPECT_EQ(renderer.bounds(), (engine::Bounds{{10, 1, 0}, {14, 1, 4}}));
    // Turned a quarter right, +z goes to +x.
    o.transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(renderer.bounds(), (engine::Bounds{{10, 1, -4}, {14, 1, 0}}));
    // The mesh changing shows at once.
    mesh->Set({{0, 0, 0}, {0, 3, 0}, {1, 0, 0}}, std::vector<Vector3>(3, Vector3::back()),
              {0, 1, 2});
    EXPECT_EQ(renderer.localBounds(), (engine::Bounds{{0, 0, 0}, {1, 3, 0}}));
}

}  // namespace
