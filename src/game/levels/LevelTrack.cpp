/*
 * Builds a playable track from its layout and kit when the component is created. OnCreate turns
 * the pieces into shape_, which has to come first because the spline, the meshes and Place all
 * read it. Row distances are worked out once and shared with obstacles and pickups, which may
 * stand relative to a row. Each gate row, obstacle and pickup is instantiated by Place, configured
 * inside a creation scope and named last.
 */
#include "game/levels/LevelTrack.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/render/MeshRenderer.h"
#include "game/levels/TrackMeshes.h"
#include "game/run/GateArea.h"
#include "game/run/GateBounce.h"
#include "game/run/GateStatic.h"
#include "game/run/Obstacle.h"
#include "game/run/ObstacleArea.h"

namespace game {

namespace {

// What the gate templates' parameters become: a fixed amount of the one unit kind.
void Apply(const RowGate& gate, Gate::GateParameters& out) {
    out._gateUnitType = EvolutionUnitManager::evolutionUnitType::UNIT1;
    out._gateAction = gate.action;
    out._evolutionUnitValue = gate.amount;
    out.useRange = false;
}

// The component on the row's root that takes its gates; a template without it is taken down
// again before it is created.
template <class T>
T& RowComponent(engine::SceneObject& row, const char* field, const char* type) {
    if (T* c = row.GetComponent<T>()) return *c;
    // Copied first, because the row and its name are gone after DestroyImmediate.
    const std::string name = row.name;
    row.engine().DestroyImmediate(row);
    throw engine::NullReferenceError(std::string("TrackKit.") + field + ": the template '" + name +
                                     "' has no " + type + " on its root");
}

// The lane a spot's own lane counts from: its row's, for a spot standing by a row.
float BaseLane(const TrackLayout& layout, const TrackSpot& spot, const std::string& name) {
    // A spot with its own distance measures its lane from the centre line, so nothing is added.
    if (spot.placed()) return 0;
    // Rows count from 1, so with 3 rows both 0 and 4 throw. Testing for below 1 first keeps a
    // negative number from being cast to a huge size_t.
    if (spot.row < 1 || static_cast<size_t>(spot.row) > layout.rows.size())
        throw engine::ArgumentOutOfRangeError(name + ": row " + std::to_string(spot.row) +
                                              " is not one of the layout's " +
                                              std::to_string(layout.rows.size()) + " rows");
    return layout.rows[static_cast<size_t>(spot.row) - 1].lane;
}

}  // namespace

void LevelTrack::OnCreate() {
    engine::SplinePath& spline = *path;
    const TrackKit& parts = *kit;
    shape_ = TrackShape(layout.pieces);
    spline.SetPoints(shape_.ControlPoints());

    AddMesh("Road", TrackMeshes::BuildRoad(shape_), {parts.road, parts.kerbRed, parts.kerbWhite});
    AddMesh("Finish", TrackMeshes::BuildFinish(shape_), {parts.kerbWhite, parts.finishDark});
    AddMesh("Meadow", TrackMeshes::BuildMeadow(shape_), {parts.meadow});

    engine::Transform& gates = engine().CreateObject("Gates", &transform()).transform();
    // Entry i belongs to layout.rows[i], while names and messages count from 1, so the first row
    // is "Row1".
    const std::vector<double> distances = layout.RowDistances(shape_.length());
    for (size_t i = 0; i < layout.rows.size(); ++i)
        AddRow(gates, layout.rows[i], static_cast<int>(i) + 1, distances[i]);
    // The group object is made only when there is something to put in it; "Gates" is created
    // regardless.
    if (!layout.obstacles.empty()) {
        engine::Transform& obstacles = engine().CreateObject("Obstacles", &transform()).transform();
        for (size_t i = 0; i < layout.obstacles.size(); ++i)
            AddObstacle(obstacles, layout.obstacles[i], static_cast<int>(i) + 1, distances);
    }
    if (!layout.pickups.empty()) {
        engine::Transform& pickups = engine().CreateObject("Pickups", &transform()).transform();
        for (size_t i = 0; i < layout.pickups.size(); ++i)
            AddPickup(pickups, layout.pickups[i], static_cast<int>(i) + 1, distances);
    }
}

engine::SceneObject& LevelTrack::Place(const engine::Ref<engine::Prefab>& prefab, const char* field,
                                       const std::string& what, engine::Transform& parent,
                                       double distance, float lane) {
    // Checked at the point of use, so a kit may leave out a template that its layout never asks
    // for.
    if (!prefab)
        throw engine::NullReferenceError("TrackKit '" + kit->name + "' has no " + field + " for " +
                                         what);
    const TrackShape::Sample at = shape_.At(distance);
    const engine::Transform& track = path->transform();
    // The shape is in the track's local space; the result is a world position, so it holds even
    // though the parent group hangs from this object and not from the path.
    const engine::Vector3 position = track.TransformPoint(at.Offset(lane));
    // The heading turns the object about the track's own up axis, and the track's rotation is then
    // applied on top.
    const engine::Quaternion rotation =
        track.rotation() * engine::Quaternion::Euler(0, static_cast<float>(at.heading), 0);
    return engine().Instantiate(*prefab, position, rotation, &parent);
}

void LevelTrack::AddObstacle(engine::Transform& parent, const ObstacleSpot& spot, int number,
                             const std::vector<double>& rows) {
    const std::string name = "Obstacle" + std::to_string(number);
    // A spot at lane -0.5 by a row at lane 1.5 ends up at 1.0. This comes before Place, so a bad
    // row number throws with nothing instantiated.
    const float lane = spot.lane + BaseLane(layout, spot, name);
    // Holds back the creation of the instance's components until the function ends, so they start
    // with the side and malus set below.
    engine::Engine::CreationScope scope(engine());
    engine::SceneObject& o =
        Place(kit->obstacle, "obstacle", name, parent, spot.Distance(rows), lane);
    auto& area = RowComponent<ObstacleArea>(o, "obstacle", "ObstacleArea");
    // Turns off the template's random choice so the layout decides; a spot that isn't sided is
    // centred.
    area.isRandomSide = false;
    area.isCentered = !spot.sided;
    area.myObstacleSide = spot.side;
    // Without a malus of its own, the spot keeps the one authored in the template.
    if (spot.ownMalus) {
        engine::SceneObject* barrier = area.obstacleTransform.get();
        Obstacle* obstacle = barrier ? barrier->GetComponent<Obstacle>() : nullptr;
        if (!obstacle) {
            // The half-configured instance is removed before the throw, so a failed obstacle
            // leaves nothing behind.
            engine().DestroyImmediate(o);
            throw engine::NullReferenceError(
                "TrackKit.obstacle: the template's ObstacleArea.obstacleTransform has no Obstacle "
                "to take the malus of " +
                name);
        }
        obstacle->unitMalus = spot.malus;
    }
    // Set last, so an error from RowComponent quotes the name the instance came with.
    o.name = name;
}

void LevelTrack::AddPickup(engine::Transform& parent, const PickupSpot& spot, int number,
                           const std::vector<double>& rows) {
    const std::string name = "Pickup" + std::to_string(number);
    const float lane = spot.lane + BaseLane(layout, spot, name);
    engine::Engine::CreationScope scope(engine());
    engine::SceneObject& o = Place(kit->pickup, "pickup", name, parent, spot.Distance(rows), lane);
    RowComponent<DataCollectible>(o, "pickup", "DataCollectible").myType = spot.type;
    o.name = name;
}

void LevelTrack::AddMesh(const char* name, engine::Mesh mesh,
                         std::vector<engine::Ref<engine::MaterialAsset>> materials) {
    // Parented to the path's object, because the mesh is built from the same shape as the spline's
    // points and must share their space.
    engine::SceneObject& o = engine().CreateObject(name, &path->transform());
    auto& renderer = o.AddComponent<engine::MeshRenderer>();
    renderer.geometry = std::make_shared<const engine::Mesh>(std::move(mesh));
    renderer.SetSharedMaterials(std::move(materials));
}

void LevelTrack::AddRow(engine::Transform& gates, const GateRow& row, int number, double distance) {
    const TrackKit& parts = *kit;
    // The pair template is the default and the other two kinds replace it. The field name changes
    // along with it, so an error points at the right kit entry.
    const engine::Ref<engine::Prefab>* prefab = &parts.gatePair;
    const char* field = "gatePair";
    if (row.kind == GateRow::Kind::Single) prefab = &parts.gateSingle, field = "gateSingle";
    if (row.kind == GateRow::Kind::Sweep) prefab = &parts.gateSweep, field = "gateSweep";
    // The row's gates are set before its components are created, as a template instance's
    // overrides would be.
    engine::Engine::CreationScope scope(engine());
    engine::SceneObject& o =
        Place(*prefab, field, "row " + std::to_string(number), gates, distance, row.lane);
    switch (row.kind) {
        case GateRow::Kind::Pair: {
            auto& area = RowComponent<GateArea>(o, field, "GateArea");
            // The bounds-checked at throws when a pair has fewer than two gates; entries after the
            // second are ignored.
            Apply(row.pair.at(0), area.leftGateParameters);
            Apply(row.pair.at(1), area.rightGateParameters);
            break;
        }
        case GateRow::Kind::Single: {
            auto& single = RowComponent<GateStatic>(o, field, "GateStatic");
            single.myGateSide = row.side;
            // With random choice left on, the side taken from the row might not be the one used.
            single.isRandomSide = false;
            Apply(row.single, single.gateParameters);
            break;
        }
        case GateRow::Kind::Sweep:
            Apply(row.sweep, RowComponent<GateBounce>(o, field, "GateBounce").gateParameters);
            break;
    }
    o.name = "Row" + std::to_string(number);
}

}  // namespace game
