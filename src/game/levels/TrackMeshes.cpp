/*
 * Samples the track's centre line and turns it into the road, finish band and meadow meshes. Each
 * builder adds vertices to a MeshParts, names the quads between them with a sub-mesh index, and
 * ends with Finish, which packs everything into one mesh. The road and finish band follow the
 * curve through TrackShape::At, while the meadow is a flat grid laid over the track's bounding
 * box. RoadEnd gives both the road's ring count and the place of its far cap, so the two meet.
 */
#include "game/levels/TrackMeshes.h"

#include <cmath>
#include <utility>
#include <vector>

namespace game {

using engine::Vector3;

namespace {

// Collects vertices and the triangles of each sub-mesh, then hands them over as one mesh.
class MeshParts {
public:
    explicit MeshParts(size_t parts) : triangles_(parts) {}

    uint32_t Vertex(Vector3 p, Vector3 n) {
        positions_.push_back(p);
        normals_.push_back(n);
        return static_cast<uint32_t>(positions_.size() - 1);
    }
    // A quad of four vertices going round its edge, wound to face its normal.
    void Quad(size_t part, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(part, a, b, c);
        Triangle(part, a, c, d);
    }
    // A quad with vertices of its own.
    void Face(size_t part, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
        // C++ leaves the order of these four Vertex calls open, so the corners may be stored in
        // any order; each index still goes with its own corner.
        Quad(part, Vertex(a, n), Vertex(b, n), Vertex(c, n), Vertex(d, n));
    }

    // Callable only on an rvalue because it moves the vertex buffers out: the builder is used up
    // afterwards.
    engine::Mesh Finish() && {
        std::vector<uint32_t> indices;
        std::vector<engine::Mesh::SubMesh> subMeshes;
        for (const auto& part : triangles_) {
            // The start is read before the part's indices are appended. Parts of 6 and 12 indices
            // become {0, 6} and {6, 12}.
            subMeshes.push_back(
                {static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(part.size())});
            indices.insert(indices.end(), part.begin(), part.end());
        }
        engine::Mesh mesh;
        mesh.Set(std::move(positions_), std::move(normals_), std::move(indices),
                 std::move(subMeshes));
        return mesh;
    }

private:
    void Triangle(size_t part, uint32_t a, uint32_t b, uint32_t c) {
        // The cross product shows which way the corners run, and b and c are swapped when it
        // points along the normal. Callers may therefore list a quad's corners either way round.
        // Only the normal of vertex a is consulted, so a triangle's vertices should share one
        // facing.
        const Vector3 face =
            Vector3::Cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        // Counter-clockwise on screen through the left-handed camera (see Mesh.h).
        if (Vector3::Dot(face, normals_[a]) > 0) std::swap(b, c);
        triangles_[part].insert(triangles_[part].end(), {a, b, c});
    }

    std::vector<Vector3> positions_, normals_;
    std::vector<std::vector<uint32_t>> triangles_;
};

constexpr float kHalfRoad = TrackMeshes::kRoadWidth / 2;
constexpr float kOuter = kHalfRoad + TrackMeshes::kKerbWidth;

}  // namespace

double TrackMeshes::RoadEnd(const TrackShape& track) {
    // Counts kerb blocks from the start of the run-up and rounds up. A track of 100 needs (100 +
    // 12) / 3 = 37.3, so 38 blocks, and the road ends at -12 + 114 = 102.
    const double blocks = std::ceil((track.length() + kRunUp) / kKerbLength);
    return -kRunUp + std::max(1.0, blocks) * kKerbLength;
}

engine::Mesh TrackMeshes::BuildRoad(const TrackShape& track) {
    MeshParts mesh(3);
    // Two rings of vertices per kerb length: enough for the tightest turn a piece may make.
    constexpr int kRingsPerKerb = 2;
    const double spacing = kKerbLength / kRingsPerKerb;
    // The distance is a whole number of kerb lengths already; lround keeps a floating-point
    // residue from dropping a block in the cast. A road end of 102 gives 38 * 2 = 76 segments and
    // so 77 rings.
    const auto segments =
        static_cast<int>(std::lround((RoadEnd(track) + kRunUp) / kKerbLength) * kRingsPerKerb);
    // Per ring: the top across (outer left, inner left, inner right, outer right), then each
    // side wall (top, bottom).
    constexpr uint32_t kPerRing = 8;
    for (int i = 0; i <= segments; ++i) {
        const TrackShape::Sample at = track.At(-kRunUp + i * spacing);
        const Vector3 right = at.right();
        for (float lateral : {-kOuter, -kHalfRoad, kHalfRoad, kOuter})
            mesh.Vertex(at.Offset(lateral), Vector3::up());
        // The walls repeat the outer top positions because their normals point sideways; sharing
        // the top's vertices would blend the light around the edge.
        mesh.Vertex(at.Offset(-kOuter), -right);
        mesh.Vertex(at.Offset(-kOuter, -kRoadDepth), -right);
        mesh.Vertex(at.Offset(kOuter), right);
        mesh.Vertex(at.Offset(kOuter, -kRoadDepth), right);
    }
    for (int i = 0; i < segments; ++i) {
        // First vertices of this ring and the next. Offsets 0 to 3 are the top, 4 and 5 the left
        // wall, 6 and 7 the right wall, matching the order in which the rings were added.
        const uint32_t a = i * kPerRing, b = a + kPerRing;
        // Segments 0 and 1 are red, 2 and 3 white, and so on. The side walls take the colour of
        // their kerb.
        const size_t kerb = (i / kRingsPerKerb) % 2 == 0 ? KerbRed : KerbWhite;
        mesh.Quad(Road, a + 1, a + 2, b + 2, b + 1);
        mesh.Quad(kerb, a + 0, a + 1, b + 1, b + 0);
        mesh.Quad(kerb, a + 2, a + 3, b + 3, b + 2);
        mesh.Quad(kerb, a + 4, a + 5, b + 5, b + 4);
        mesh.Quad(kerb, a + 6, a + 7, b + 7, b + 6);
    }
    // The ends of the slab.
    for (const double s : {-static_cast<double>(kRunUp), RoadEnd(track)}) {
        const TrackShape::Sample at = track.At(s);
        // The sign of s tells the two caps apart: the run-up starts at -12 and the road never ends
        // below 0.
        const Vector3 out = s < 0 ? -at.forward() : at.forward();
        mesh.Face(Road, at.Offset(-kOuter), at.Offset(kOuter), at.Offset(kOuter, -kRoadDepth),
                  at.Offset(-kOuter, -kRoadDepth), out);
    }
    return std::move(mesh).Finish();
}

engine::Mesh TrackMeshes::BuildFinish(const TrackShape& track) {
    MeshParts mesh(2);
    // On a track of 100 the band starts at 97.5; with squares of 8 / 8 = 1 its two rows end at
    // 99.5, half a unit short of the end.
    const double nearEdge = track.length() - kFinishBefore;
    const float square = kRoadWidth / kFinishSquares;
    for (int j = 0; j < 2; ++j) {
        const TrackShape::Sample from = track.At(nearEdge + j * square),
                                 to = track.At(nearEdge + (j + 1) * square);
        for (int i = 0; i < kFinishSquares; ++i) {
            const float left = -kHalfRoad + i * square, right = left + square;
            // Adding the row to the column shifts the second row by one square, which makes the
            // chequer.
            const size_t part = (i + j) % 2 == 0 ? FinishLight : FinishDark;
            mesh.Face(part, from.Offset(left, kFinishLift), from.Offset(right, kFinishLift),
                      to.Offset(right, kFinishLift), to.Offset(left, kFinishLift), Vector3::up());
        }
    }
    return std::move(mesh).Finish();
}

engine::Mesh TrackMeshes::BuildMeadow(const TrackShape& track) {
    MeshParts mesh(1);
    // Whole tiles from below the track's extent (and its run-up) until past it, margin included.
    auto span = [](double low, double high) {
        // Edges snap to multiples of the tile size. For low -52 and high 180, first is -80 and
        // ceil(260 / 40) = 7 tiles reach 200.
        const double first = std::floor(low / kMeadowTile) * kMeadowTile;
        const double tiles = std::max(1.0, std::ceil((high - first) / kMeadowTile));
        return std::pair{first, first + tiles * kMeadowTile};
    };
    const auto [x0, x1] = span(track.minX() - kMeadowMargin, track.maxX() + kMeadowMargin);
    // The run-up widens only the low z side, because behind the start the centre line runs
    // straight back along -z.
    const auto [z0, z1] =
        span(track.minZ() - kRunUp - kMeadowMargin, track.maxZ() + kMeadowMargin + kMeadowTile);
    constexpr double kCell = kMeadowTile / 2;
    const auto nx = static_cast<int>(std::lround((x1 - x0) / kCell));
    const auto nz = static_cast<int>(std::lround((z1 - z0) / kCell));
    for (int z = 0; z <= nz; ++z)
        for (int x = 0; x <= nx; ++x)
            mesh.Vertex({static_cast<float>(x0 + x * kCell), kMeadowHeight,
                         static_cast<float>(z0 + z * kCell)},
                        Vector3::up());
    // Vertices per grid row, one more than its cells, so a + row is the vertex one cell further
    // along z.
    const auto row = static_cast<uint32_t>(nx + 1);
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
            const uint32_t a = z * row + x;
            mesh.Quad(0, a, a + 1, a + row + 1, a + row);
        }
    return std::move(mesh).Finish();
}

}  // namespace game
