// TrackKit: what every level's track is built with: the materials of the road, its kerbs, the
// finish band and the meadow, and the templates of its gate rows, obstacles and pickups. One
// asset serves all the levels, so a level names only its own layout.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace game {

class TrackKit : public engine::Asset {
public:
    engine::Ref<engine::MaterialAsset> road;
    engine::Ref<engine::MaterialAsset> kerbRed;
    engine::Ref<engine::MaterialAsset> kerbWhite;  // also the finish band's light squares
    engine::Ref<engine::MaterialAsset> finishDark;
    engine::Ref<engine::MaterialAsset> meadow;
    // Rows are made from these; their root components take the row's gates (GateArea,
    // GateStatic, GateBounce).
    engine::Ref<engine::Prefab> gatePair;
    engine::Ref<engine::Prefab> gateSingle;
    engine::Ref<engine::Prefab> gateSweep;
    // An ObstacleArea on the root, its obstacleTransform carrying the Obstacle.
    engine::Ref<engine::Prefab> obstacle;
    // A DataCollectible on the root.
    engine::Ref<engine::Prefab> pickup;
};

}  // namespace game
