// The meshes a level's track is drawn with, built from its centre line: the road with its kerbs,
// the chequered finish band, and the meadow under it all. They are in the track's own space.
#pragma once

#include "engine/render/Mesh.h"
#include "game/levels/TrackShape.h"

namespace game {

class TrackMeshes {
public:
    static constexpr float kRoadWidth = 8;
    static constexpr float kKerbWidth = 0.5f;
    // Kerbs change colour every kerb length, red first from the start of the run-up.
    static constexpr float kKerbLength = 3;
    // Road laid behind the start (the run-up the camera looks over).
    static constexpr float kRunUp = 12;
    // The road's sides go this far down, below the meadow.
    static constexpr float kRoadDepth = 0.45f;
    // The finish band sits just above the road, a little before the end.
    static constexpr float kFinishLift = 0.01f;
    static constexpr float kFinishBefore = 2.5f;  // its near edge, from the end
    static constexpr int kFinishSquares = 8;      // across the road, two rows deep
    static constexpr float kMeadowHeight = -0.3f;
    static constexpr float kMeadowMargin = 40;
    // The meadow's extent goes in whole tiles of this size, and its grid in cells of half of it
    // (the renderer's light and haze are worked out per vertex).
    static constexpr float kMeadowTile = 40;

    // Sub-meshes of the road, in the order of its materials.
    enum RoadPart { Road = 0, KerbRed = 1, KerbWhite = 2 };
    // Sub-meshes of the finish band.
    enum FinishPart { FinishLight = 0, FinishDark = 1 };

    // The road (top at y = 0) from kRunUp behind the start to a whole number of kerb lengths,
    // at or past the end.
    [[nodiscard]] static engine::Mesh BuildRoad(const TrackShape& track);
    [[nodiscard]] static engine::Mesh BuildFinish(const TrackShape& track);
    // A flat grid at kMeadowHeight over the track's extent, its run-up and a margin.
    [[nodiscard]] static engine::Mesh BuildMeadow(const TrackShape& track);

    // Where the road ends, from the start.
    [[nodiscard]] static double RoadEnd(const TrackShape& track);
};

}  // namespace game
