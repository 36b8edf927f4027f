// LevelTrack: lays a level out from its layout when the level is created: the control points of
// its SplinePath, the road, finish band and meadow meshes (children of the path's object, so
// they follow it), the gate rows under a "Gates" child of its own object, each placed at its
// distance along the track and its lane, facing along the track, and likewise the obstacles and
// pickups under "Obstacles" and "Pickups".
//
// It works in its creation hook, so the path has its points by the time the level loader puts
// the player on it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/track/SplinePath.h"
#include "game/levels/TrackKit.h"
#include "game/levels/TrackLayout.h"
#include "game/levels/TrackShape.h"

namespace game {

class LevelTrack : public engine::Component {
public:
    engine::Ref<engine::SplinePath> path;
    engine::Ref<TrackKit> kit;
    TrackLayout layout;

    // The centre line, once built.
    const TrackShape& shape() const { return shape_; }

    // Builds everything from layout, once. Throws NullReferenceError without a path or kit, or
    // for a row, obstacle or pickup whose template is missing or lacks the component that takes
    // what the layout sets.
    void OnCreate() override;

private:
    void AddMesh(const char* name, engine::Mesh mesh,
                 std::vector<engine::Ref<engine::MaterialAsset>> materials);
    void AddRow(engine::Transform& gates, const GateRow& row, int number, double distance);
    void AddObstacle(engine::Transform& parent, const ObstacleSpot& spot, int number,
                     const std::vector<double>& rows);
    void AddPickup(engine::Transform& parent, const PickupSpot& spot, int number,
                   const std::vector<double>& rows);
    // Instantiates `prefab` (the kit's `field`) at `distance` along the track and `lane` across,
    // facing along it; its fields are set before its components are created, inside `scope`.
    engine::SceneObject& Place(const engine::Ref<engine::Prefab>& prefab, const char* field,
                               const std::string& what, engine::Transform& parent, double distance,
                               float lane);

    TrackShape shape_;
};

}  // namespace game
