// Level tracks laid out from their layouts: the centre line and its control points (against a
// true arc and against the authored levels as first measured), the road meshes, the gate rows at
// their distances and lanes with the gates they name, and the content errors a bad layout gets.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/track/SplinePath.h"
#include "game/DataBankFixture.h"
#include "game/GameRegistry.h"
#include "game/levels/Level.h"
#include "game/levels/LevelTrack.h"
#include "game/levels/TrackMeshes.h"
#include "game/levels/TrackShape.h"
#include "game/run/GateArea.h"
#include "game/run/GateBounce.h"
#include "game/run/GateStatic.h"
#include "game/run/Obstacle.h"
#include "game/run/ObstacleArea.h"

namespace {

using engine::Vector3;
using game::TrackMeshes;
using game::TrackShape;
using Action = game::EvolutionUnitManager::evolutionUnitAction;

// Exercises level tracks in stages: the bare shape as sampled points, the meshes built from a
// shape, then whole levels loaded through the content loader and instantiated. The shape and mesh
// tests construct TrackShape directly, while the fixture's tests load the game's content first,
// because their templates refer to its TrackKit. Layout mistakes surface while a document loads,
// whereas a kit that lacks a template is reported only when the prefab is instantiated. Placed
// things are checked against the instantiated spline, so the expected distances hold wherever the
// track object stands.
constexpr double kDegrees = 3.14159265358979323846 / 180.0;

void ExpectNear(Vector3 got, Vector3 want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(TrackShape, AQuarterTurnTracesAnArcAndPutsAPointEverySixUnitsAndAtTheEnd) {
    // 10 straight, then 90 degrees right over 30: 120 steps of 0.75 degrees, chords of a circle.
    const TrackShape track({{10, 0}, {30, 90}});
    EXPECT_DOUBLE_EQ(track.length(), 40.0);
    // A chord of length c that turns by angle a lies on a circle of radius c / (2 sin(a / 2)).
    // With steps of 0.25 and 0.75 degrees that is about 19.0992, slightly more than the 19.0986 of
    // a smooth 30-unit quarter arc, so the expected points follow the traced chords and not the
    // ideal curve.
    const double radius = TrackShape::kStep / (2 * std::sin(0.375 * kDegrees));
    auto onArc = [&](double s) {
        if (s <= 10) return Vector3{0, 0, static_cast<float>(s)};
        // Distance becomes a number of steps and then an angle: at s = 16, 6 units into the turn
        // are 24 steps, or 18 degrees.
        const double angle = (s - 10) / TrackShape::kStep * 0.75 * kDegrees;
        return Vector3{static_cast<float>(radius - radius * std::cos(angle)), 0,
                       static_cast<float>(10 + radius * std::sin(angle))};
    };
    const std::vector<Vector3> points = track.ControlPoints();
    ASSERT_EQ(points.size(), 8u);  // 0, 6, ..., 36 and the end at 40
    // The last point is left out because it breaks the six-unit spacing: index 7 would mean 42,
    // but the track ends at 40.
    for (size_t i = 0; i + 1 < points.size(); ++i) ExpectNear(points[i], onArc(6.0 * i), 1e-4f);
    ExpectNear(points.back(), onArc(40), 1e-4f);
    EXPECT_NEAR(track.At(40).heading, 90.0, 1e-9);
    // Behind the start the road runs straight back; past the end, straight on.
    ExpectNear(track.At(-5).position(), {0, 0, -5}, 1e-6f);
    // After the quarter turn the road heads along +X, so two units past the end add 2 to x, and
    // the right-hand side points to -Z.
    ExpectNear(track.At(42).position(), onArc(40) + Vector3{2, 0, 0}, 1e-4f);
    ExpectNear(track.At(42).right(), {0, 0, -1}, 1e-6f);
}

TEST(TrackMeshes, RoadFinishAndMeadowCoverTheTrackWithKerbsAlternatingEveryThreeUnits) {
    const TrackShape track({{30, 0}});
    const engine::Mesh road = TrackMeshes::BuildRoad(track);
    // 12 of run-up, then whole kerb lengths to the end.
    ExpectNear(road.bounds().min, {-4.5f, -0.45f, -12}, 1e-5f);
    ExpectNear(road.bounds().max, {4.5f, 0, 30}, 1e-5f);
    ASSERT_EQ(road.subMeshes().size(), 3u);

    for (size_t part = 0; part < 3; ++part) {
        const engine::Mesh::SubMesh range = road.subMeshes()[part];
        ASSERT_GT(range.indexCount, 0u);
        // Three indices make one triangle, so each pass checks the winding and position of a whole
        // triangle.
        for (uint32_t t = range.firstIndex; t < range.firstIndex + range.indexCount; t += 3) {
            const uint32_t a = road.indices()[t], b = road.indices()[t + 1],
                           c = road.indices()[t + 2];
            const Vector3 pa = road.positions()[a], pb = road.positions()[b],
                          pc = road.positions()[c];
            const Vector3 centre = (pa + pb + pc) / 3.0f;
            // Counter-clockwise on screen, seen from the side the normal faces.
            EXPECT_LT(Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), road.normals()[a]), 0);
            if (part == TrackMeshes::Road) {
                // The road part also holds faces below the surface, down to -0.45, and those may
                // reach out to 4.5. Only triangles lying at the top are held to the 4-unit half
                // width between the kerbs.
                if (centre.y > -0.01f) {
                    EXPECT_LE(std::abs(centre.x), 4.0f);
                }
                continue;
            }
            EXPECT_GE(std::abs(centre.x), 4.0f);
            // Kerb lengths are counted from the start of the run-up at z -12: a centre at -10.5
            // falls in length 0 and is red, one at -7.5 in length 1 and is not. The 42 units from
            // -12 to 30 make 14 whole lengths.
            const bool red = static_cast<int>(std::floor((centre.z + 12) / 3)) % 2 == 0;
            EXPECT_EQ(red, part == TrackMeshes::KerbRed) << "kerb at z " << centre.z;
        }
    }

    const engine::Mesh finish = TrackMeshes::BuildFinish(track);
    // The finish spans the 8 units between the kerbs, stops half a unit short of the track's end
    // at 30, and lies 0.01 above the road so that the two surfaces do not coincide.
    ExpectNear(finish.bounds().min, {-4, 0.01f, 27.5f}, 1e-5f);
    ExpectNear(finish.bounds().max, {4, 0.01f, 29.5f}, 1e-5f);
    // Equal index counts mean that the two parts of the finish cover the same number of triangles.
    EXPECT_EQ(finish.subMeshes()[0].indexCount, finish.subMeshes()[1].indexCount);

    // Whole 40-unit tiles over the track and a 40-unit margin, the run-up included.
    const engine::Mesh meadow = TrackMeshes::BuildMeadow(track);
    // The bounds come to 80 by 200 units, which is two tiles across and five along.
    ExpectNear(meadow.bounds().min, {-40, -0.3f, -80}, 1e-5f);
    ExpectNear(meadow.bounds().max, {40, -0.3f, 120}, 1e-5f);
}

// The game's content, and documents of a test's own loaded after it.
class LevelTrackTest : public testing_support::DataBankTest {
protected:
    // Declared before the loader, which is built with a reference to it; members are constructed
    // in declaration order.
    engine::AssetLibrary library;
    engine::ContentLoader loader{testing_support::GameRegistry(), library, {.logProblems = false}};

    void SetUp() override {
        DataBankTest::SetUp();
        // The test templates name the TrackKit asset and the authored levels are looked up by
        // name, so no test here can run without this folder.
        ASSERT_TRUE(loader.LoadFolder(std::filesystem::path(PUPLINE_CONTENT_DIR) / "game"));
        ASSERT_EQ(loader.problems().size(), 0u);
    }
    // A level template "TestTrack" with this layout, the layout alone on line 4.
    static std::string Template(const std::string& layout, const std::string& trackPlacement = "") {
        // The layout must itself be a single line of JSON for the line number checks to hold. The
        // track placement goes in front of another key, so a non-empty one has to end with its own
        // comma.
        return "{\"template\": {\"name\": \"TestTrack\",\n"
               "  \"components\": [{\"type\": \"LevelTrack\", \"fields\": {\n"
               "    \"path\": {\"ref\": \"track\"}, \"kit\": {\"asset\": \"TrackKit\"}, "
               "\"layout\":\n" +
               layout +
               "}}],\n"
               "  \"children\": [{\"name\": \"Track\", " +
               trackPlacement +
               "\"components\": [{\"type\": \"SplinePath\", \"id\": \"track\"}]}]}}\n";
    }
};

TEST_F(LevelTrackTest, AuthoredLevelsKeepTheControlPointsAndRowsTheyWereFirstMeasuredWith) {
    struct Case {
        const char* level;
        size_t points;
        Vector3 middle, last;  // the point at half the count, and the end
        Vector3 row4;          // the fourth row's place, and its heading
        float row4Heading;
    };
    const Case cases[] = {
        {"Level_1_1",
         36,
         {36.326f, 0, 98.476f},
         {19.256f, 0, 197.64f},
         {36.734f, 0, 100.434f},
         10.556f},
        {"Level_1_2",
         34,
         {-30.528f, 0, 93.738f},
         {-17.095f, 0, 184.298f},
         {-30.434f, 0, 94.229f},
         11.25f},
        {"Level_1_3",
         33,
         {25.678f, 0, 89.555f},
         {44.751f, 0, 178.038f},
         {23.677f, 0, 83.905f},
         15.0f},
        {"Level_2_1",
         40,
         {67.439f, 0, 84.3f},
         {63.332f, 0, 190.138f},
         {61.596f, 0, 73.063f},
         38.95f},
        {"Level_2_2",
         38,
         {-49.341f, 0, 91.742f},
         {-68.085f, 0, 189.433f},
         {-50.655f, 0, 80.642f},
         -4.5f},
        {"Level_2_3",
         36,
         {7.17f, 0, 97.31f},
         {28.654f, 0, 192.896f},
         {9.149f, 0, 88.109f},
         -25.714f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        engine::Prefab* prefab = loader.FindPrefab(c.level);
        ASSERT_NE(prefab, nullptr);
        engine::SceneObject& root = engine.Instantiate(*prefab);
        const std::vector<Vector3>& points =
            root.GetComponent<game::Level>()->levelSpline->points();
        ASSERT_EQ(points.size(), c.points);
        // Integer division picks the point: index 18 of 36, index 16 of 33.
        ExpectNear(points[c.points / 2], c.middle, 1e-3f);
        ExpectNear(points.back(), c.last, 1e-3f);
        const engine::Transform& row = *root.transform().Find("Gates/Row4");
        ExpectNear(row.position(), c.row4, 1e-3f);
        // Angles are compared modulo a full turn: a yaw read back as 355.5 against an expected
        // -4.5 differs by 360, which the remainder brings to 0.
        EXPECT_NEAR(std::remainder(row.rotation().eulerAngles().y - c.row4Heading, 360.0f), 0,
                    1e-2f);
        // Each level is taken down before the next one is built, so only one stands in the scene
        // at a time.
        engine.DestroyImmediate(root);
    }
}

TEST_F(LevelTrackTest, RowsStandAtTheirDistancesAndLanesWithTheirGatesAndTheMeshesFollowTheTrack) {
    // Rows without a distance are spread from 30 to 20 before the end (100): 30, 46.7, -, 80.
    const std::string layout = R"({"pieces": [[20, 0], [40, 90], [40, 0]], "rows": [
        {"pair": [["ADD", 30], ["REMOVE", 10]]},
        {"single": ["REMOVE", 7], "side": "RIGHT", "lane": 1.5},
        {"sweep": ["ADD", 400], "at": 70},
        {"pair": [["ADD", 1], ["ADD", 2]]}]})";
    // The track is moved and turned on purpose: a row placed in the track's local space without
    // its transform would miss the expected world position.
    ASSERT_TRUE(
        loader.Load({{"test/track.json", Template(layout, R"("transform": {"position": [5, 0, 3],
                                         "rotation": [0, 30, 0]}, )")}}))
        << (loader.problems().empty() ? "" : loader.problems().back().ToString());
    engine::SceneObject& root = engine.Instantiate(*loader.FindPrefab("TestTrack"));
    auto& layoutTrack = *root.GetComponent<game::LevelTrack>();
    const engine::SplinePath& path = *layoutTrack.path;
    const TrackShape& shape = layoutTrack.shape();
    ASSERT_DOUBLE_EQ(shape.length(), 100.0);

    // The second row gets its share of the even spread, 30 + 50 / 3 = 46.7. The third would have
    // fallen at 63.3, but its own "at" of 70 replaces that without shifting the fourth from 80.
    const double at[] = {30, 30 + 50.0 / 3, 70, 80};
    const float lane[] = {0, 1.5f, 0, 0};
    const auto& rows = root.transform().Find("Gates")->object().children();
    ASSERT_EQ(rows.size(), 4u);
    const engine::Bounds road =
        path.transform().Find("Road")->object().GetComponent<engine::MeshRenderer>()->bounds();
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const engine::Transform& row = rows[i]->transform();
        EXPECT_EQ(rows[i]->name, "Row" + std::to_string(i + 1));
        // On the placed track: at its distance along the spline (to the nearest tracing step),
        // its lane across, facing along.
        const engine::SplineSample on =
            path.Evaluate(path.PercentAtDistance(static_cast<float>(at[i])));
        // Rows snap to tracing steps 0.25 apart, so a row can be up to 0.125 off its asked
        // distance; the tolerance of 0.15 leaves room for that. A positive lane lies to the right
        // of the tangent.
        ExpectNear(row.position(), on.position + on.right() * lane[i], 0.15f);
        // A dot product above 0.999 allows about 2.5 degrees between the row's facing and the
        // track's direction.
        EXPECT_GT(Vector3::Dot(row.rotation() * Vector3::forward(), on.tangent), 0.999f);
        EXPECT_TRUE(road.Contains(row.position()));
    }

    auto* pair = rows[0]->GetComponent<game::GateArea>();
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->leftGate->gateValue, 30);
    EXPECT_EQ(pair->leftGate->_gateParameters._gateAction, Action::ADD);
    EXPECT_EQ(pair->rightGate->gateValue, 10);
    EXPECT_EQ(pair->rightGate->_gateParameters._gateAction, Action::REMOVE);
    auto* single = rows[1]->GetComponent<game::GateStatic>();
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->myGateSide, game::Gate::gateSide::RIGHT);
    // Neither the side nor the value may be left to chance here, or the gate could differ from the
    // RIGHT and 7 that the layout asks for.
    EXPECT_FALSE(single->isRandomSide);
    EXPECT_FALSE(single->gate->_gateParameters.useRange);
    EXPECT_EQ(single->gate->gateValue, 7);
    // The side offset is local to the gate's parent and separate from the lane of 1.5, which the
    // row's own position already carries.
    EXPECT_FLOAT_EQ(single->gate->transform().localPosition().x, 2.5f);
    auto* sweep = rows[2]->GetComponent<game::GateBounce>();
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->gate->gateValue, 400);

    // The meshes are children of the track's object, in its space, with the kit's materials.
    for (const char* name : {"Road", "Finish", "Meadow"}) {
        const engine::Transform* t = path.transform().Find(name);
        ASSERT_NE(t, nullptr) << name;
        const auto* renderer = t->object().GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->geometry) << name;
        // One material for each submesh, in matching order, which is why a TrackMeshes part number
        // can index the material list below.
        EXPECT_EQ(renderer->sharedMaterials().size(), renderer->geometry->subMeshes().size());
    }
    const auto* roadRenderer =
        path.transform().Find("Road")->object().GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(roadRenderer->sharedMaterials()[TrackMeshes::KerbRed]->name, "KerbRedMaterial");
    EXPECT_TRUE(road.Contains(path.Evaluate(1).position));
    // A counter-check that the bounds are not simply huge. With the track at (5, 0, 3) this point
    // is (-5, 0, -17), while the 12-unit run-up, turned by 30 degrees, reaches back only to about
    // z -9.6.
    EXPECT_FALSE(road.Contains(path.transform().TransformPoint({0, 0, 0}) + Vector3{-10, 0, -20}));
}

TEST_F(LevelTrackTest, ObstaclesAndPickupsStandAtTheirSpotsWithoutMovingTheRows) {
    // The rows spread as without them: 30, 55, 80 on a track of 100.
    const std::string layout = R"({"pieces": [[40, 0], [60, 60]], "rows": [
        {"pair": [["ADD", 30], ["REMOVE", 10]]},
        {"pair": [["ADD", 5], ["ADD", 50]], "lane": 1},
        {"sweep": ["ADD", 400]}],
      "obstacles": [
        {"at": 20, "side": "LEFT"},
        {"row": 2, "side": "RIGHT", "malus": 7},
        {"row": 3, "before": 10, "lane": -1.5}],
      "pickups": [
        {"at": 45, "lane": 2, "type": "VIRUS"},
        {"row": 1}]})";
    ASSERT_TRUE(loader.Load({{"test/track.json", Template(layout)}}))
        << (loader.problems().empty() ? "" : loader.problems().back().ToString());
    engine::SceneObject& root = engine.Instantiate(*loader.FindPrefab("TestTrack"));
    const engine::SplinePath& path = *root.GetComponent<game::LevelTrack>()->path;
    // Where a thing stands on the track: its distance along it and its offset across.
    auto onTrack = [&](const engine::Transform& t) {
        // Projects the position onto the spline, then measures what is left over along the right
        // vector there. The lateral value is signed: negative is left of the centre line, positive
        // is right.
        const Vector3 at = t.position();
        const double percent = path.Project(at);
        const engine::SplineSample s = path.Evaluate(percent);
        return std::pair{path.DistanceAtPercent(percent), Vector3::Dot(at - s.position, s.right())};
    };

    const auto& rows = root.transform().Find("Gates")->object().children();
    ASSERT_EQ(rows.size(), 3u);
    // Three rows split the stretch from 30 to 80 evenly. The obstacles and pickups between them
    // must not count as rows or move these distances.
    const float rowAt[] = {30, 55, 80};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(onTrack(rows[i]->transform()).first, rowAt[i], 0.15f);

    struct Expected {
        const char* name;
        float at;
        float lateral;
        int malus;
        bool centred;
    };
    // A spot by a row stands 5 units before it unless "before" says otherwise: row 2 at 55 gives
    // 50, and row 3 at 80 with "before" 10 gives 70. A side adds 2.25 left or right of the lane,
    // so the second lands at 1 + 2.25 = 3.25. Without a "malus" the expected amount is 2.
    const Expected obstacles[] = {
        {"Obstacle1", 20, -2.25f, 2, false},
        {"Obstacle2", 50, 1 + 2.25f, 7, false},  // the row's lane, then the side
        {"Obstacle3", 70, -1.5f, 2, true},
    };
    for (const Expected& e : obstacles) {
        SCOPED_TRACE(e.name);
        const engine::Transform* spot = root.transform().Find(std::string("Obstacles/") + e.name);
        ASSERT_NE(spot, nullptr);
        const auto* area = spot->object().GetComponent<game::ObstacleArea>();
        ASSERT_NE(area, nullptr);
        // Only an obstacle without a side counts as centred; its lane, such as -1.5 for the third,
        // does not change that.
        EXPECT_EQ(area->isCentered, e.centred);
        EXPECT_FALSE(area->isRandomSide);
        // The measured position is the barrier's own and not the spot's, because the side offset
        // shows up on the barrier.
        const engine::Transform& barrier = area->obstacleTransform->transform();
        const auto [at, lateral] = onTrack(barrier);
        EXPECT_NEAR(at, e.at, 0.15f);
        EXPECT_NEAR(lateral, e.lateral, 0.05f);
        const auto* obstacle = barrier.object().GetComponent<game::Obstacle>();
        ASSERT_NE(obstacle, nullptr);
        EXPECT_EQ(obstacle->unitMalus, e.malus);
        EXPECT_TRUE(obstacle->isObstacleActive);
    }
    // The second pickup gives only its row, so it takes the default 5 units before row 1 (30 - 5 =
    // 25), that row's lane of 0 and the type DATA. The malus and centred members are not read for
    // pickups.
    const Expected pickups[] = {{"Pickup1", 45, 2, 0, true}, {"Pickup2", 25, 0, 0, true}};
    // Parallel to the pickups array: the same index belongs to the same pickup.
    const game::DataCollectible::CollectibleType types[] = {
        game::DataCollectible::CollectibleType::VIRUS,
        game::DataCollectible::CollectibleType::DATA};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(pickups[i].name);
        const engine::Transform* spot =
            root.transform().Find(std::string("Pickups/") + pickups[i].name);
        ASSERT_NE(spot, nullptr);
        const auto [at, lateral] = onTrack(*spot);
        EXPECT_NEAR(at, pickups[i].at, 0.15f);
        EXPECT_NEAR(lateral, pickups[i].lateral, 0.05f);
        const auto* pickup = spot->object().GetComponent<game::DataCollectible>();
        ASSERT_NE(pickup, nullptr);
        EXPECT_EQ(pickup->myType, types[i]);
        // A pickup must face along the track at the place where it stands, not merely sit at the
        // right spot.
        EXPECT_GT(Vector3::Dot(spot->rotation() * Vector3::forward(),
                               path.Evaluate(path.Project(spot->position())).tangent),
                  0.999f);
    }
}

TEST_F(LevelTrackTest, AKitWithoutTheTemplateASpotNeedsFailsThatSpotAndTheRest) {
    struct Case {
        const char* kitFields;
        const char* message;
    };
    // Each kit breaks at a different point: no obstacle template at all, an obstacle template of
    // the wrong kind, then a good obstacle followed by a wrong pickup. In the first case the
    // pickup template is present, yet no pickup may appear, because the failure at Obstacle1 also
    // stops what comes after it.
    const Case cases[] = {
        {R"("pickup": {"prefab": "PickupToken"})", "has no obstacle for Obstacle1"},
        {R"("obstacle": {"prefab": "GateAdd"})", "'GateAdd' has no ObstacleArea on its root"},
        {R"("obstacle": {"prefab": "ObstacleBarrier"}, "pickup": {"prefab": "GateAdd"})",
         "'GateAdd' has no DataCollectible on its root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kitFields);
        engine::AssetLibrary own;
        // A fresh library and loader for each case keep its BareKit and TestTrack apart from those
        // of the other cases.
        engine::ContentLoader check{testing_support::GameRegistry(), own, {.logProblems = false}};
        ASSERT_TRUE(check.LoadFolder(std::filesystem::path(PUPLINE_CONTENT_DIR) / "game"));
        std::string doc = Template(R"({"pieces": [[50, 0]], "obstacles": [{"at": 10, "malus": 3}],
                                       "pickups": [{"at": 20}]})");
        // The length of 10 counts the eight letters of the name and both quotes. Searching with
        // the quotes finds the asset reference alone and replaces the whole JSON string.
        doc.replace(doc.find("\"TrackKit\""), 10, "\"BareKit\"");
        ASSERT_TRUE(check.Load({{"test/kit.json", std::string(R"({"type": "TrackKit",
            "name": "BareKit", "fields": {)") + c.kitFields +
                                                      "}}"},
                                {"test/track.json", doc}}))
            << check.problems().back().ToString();
        // Has to exist before Instantiate, since the errors are logged while the prefab is being
        // built; the documents themselves load without complaint.
        engine::LogCapture capture;
        engine::SceneObject& root = engine.Instantiate(*check.FindPrefab("TestTrack"));
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, c.message));
        // Exactly one error: the first failing spot ends the work, so a second message would mean
        // that building went on after it.
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
        // What failed was taken down again: no half-made spot is left.
        const engine::Transform* pickups = root.transform().Find("Pickups");
        // Both outcomes are accepted: the Pickups group was never made, or it was made and holds
        // nothing.
        EXPECT_TRUE(pickups == nullptr || pickups->object().children().empty());
        engine.DestroyImmediate(root);
    }
}

TEST_F(LevelTrackTest, ABadLayoutIsAnErrorNamingItsFileLineObjectAndField) {
    struct Case {
        const char* layout;
        const char* field;
        const char* message;
    };
    // Several cases pass one rule in order to reach the next. Two pieces of 6000 are each within
    // 10000, but their sum is not; 1e39 is above the largest float, about 3.4e38, so the error
    // names the number [0][0] and not the piece. A 90 degree turn over 2 units has a radius of
    // about 1.3, well inside the road's half width. A row at 4 less the default 5 puts its
    // obstacle at -1, before the start.
    const Case cases[] = {
        {R"({"pieces": []})", "LevelTrack.layout.pieces", "at least one piece"},
        {R"({"pieces": [[40]]})", "LevelTrack.layout.pieces[0]", "expected a piece [length, turn"},
        {R"({"pieces": [[0, 10]]})", "LevelTrack.layout.pieces[0]", "length is above 0"},
        // Every step of a track is a sample: a hostile length would take all memory.
        {R"({"pieces": [[13e9, 0]]})", "LevelTrack.layout.pieces[0]", "at most 10000, got"},
        {R"({"pieces": [[6000, 0], [6000, 0]]})", "LevelTrack.layout.pieces",
         "add up to 12000, longer than a track can be (10000)"},
        {R"({"pieces": [[1e39, 0]]})", "LevelTrack.layout.pieces[0][0]",
         "out of range for a float"},
        {R"({"pieces": [[20, 0], [2, 90]]})", "LevelTrack.layout.pieces[1]", "turns too tightly"},
        {R"({"pieces": [[50, 0]], "rows": [{"sweep": ["ADD", 5], "at": 80}]})",
         "LevelTrack.layout.rows[0].at", "past the end of the track (50 long)"},
        {R"({"pieces": [[50, 0]], "firstRow": 60, "rows": [{"sweep": ["ADD", 5]}]})",
         "LevelTrack.layout.rows[0]", "row 1 at 60 is past the end"},
        {R"({"pieces": [[90, 0]], "rows": [{"sweep": ["ADD", 5]}, {"sweep": ["ADD", 5], "at": 20}]})",
         "LevelTrack.layout.rows[1].at", "not after row 1 at 30"},
        {R"({"pieces": [[50, 0]], "rows": [{"pair": [["ADD", 5]]}]})",
         "LevelTrack.layout.rows[0].pair", "a left and a right gate"},
        {R"({"pieces": [[50, 0]], "rows": [{"sweep": ["SUBTRACT", 5]}]})",
         "LevelTrack.layout.rows[0].sweep[0]", "SUBTRACT"},
        {R"({"pieces": [[50, 0]], "rows": [{"sweep": ["ADD", -5]}]})",
         "LevelTrack.layout.rows[0].sweep[1]", "0 or more"},
        {R"({"pieces": [[50, 0]], "rows": [{"single": ["ADD", 5], "side": "MIDDLE"}]})",
         "LevelTrack.layout.rows[0].side", "MIDDLE"},
        {R"({"pieces": [[50, 0]], "rows": [{"single": ["ADD", 5]}]})", "LevelTrack.layout.rows[0]",
         "needs its \"side\""},
        {R"({"pieces": [[50, 0]], "rows": [{"sweep": ["ADD", 5], "side": "LEFT"}]})",
         "LevelTrack.layout.rows[0].side", "only a single gate"},
        {R"({"pieces": [[50, 0]], "rows": [{"lane": 1}]})", "LevelTrack.layout.rows[0]",
         "names its kind"},
        {R"({"pieces": [[50, 0]], "rows": [{"sweep": ["ADD", 5], "pair": []}]})",
         "LevelTrack.layout.rows[0]", "not both \"pair\" and \"sweep\""},
        {R"({"pieces": [[50, 0]], "rows": [{"sweep": ["ADD", 5], "lane": 6}]})",
         "LevelTrack.layout.rows[0].lane", "off the road"},
        // Obstacles and pickups: a place, on the track, by a row there is.
        {R"({"pieces": [[50, 0]], "obstacles": [{"side": "LEFT"}]})",
         "LevelTrack.layout.obstacles[0]", "needs its place"},
        {R"({"pieces": [[50, 0]], "rows": [{"sweep": ["ADD", 5]}], "pickups": [{"at": 9, "row": 1}]})",
         "LevelTrack.layout.pickups[0]", "not both"},
        {R"({"pieces": [[50, 0]], "obstacles": [{"at": 60}]})", "LevelTrack.layout.obstacles[0].at",
         "60 is past the end of the track (50 long)"},
        {R"({"pieces": [[50, 0]], "rows": [{"sweep": ["ADD", 5]}], "obstacles": [{"row": 2}]})",
         "LevelTrack.layout.obstacles[0].row", "row 2 is not one of the layout's 1 rows"},
        {R"({"pieces": [[50, 0]], "pickups": [{"row": 0}]})", "LevelTrack.layout.pickups[0].row",
         "rows count from 1"},
        {R"({"pieces": [[50, 0]], "rows": [{"sweep": ["ADD", 5], "at": 4}], "obstacles": [{"row": 1}]})",
         "LevelTrack.layout.obstacles[0].before", "5 before row 1 (at 4) is before the start"},
        {R"({"pieces": [[50, 0]], "pickups": [{"at": 9, "before": 3}]})",
         "LevelTrack.layout.pickups[0].before", "only a spot by a \"row\""},
        {R"({"pieces": [[50, 0]], "rows": [{"sweep": ["ADD", 5]}], "pickups": [{"row": 1, "before": -2}]})",
         "LevelTrack.layout.pickups[0].before", "0 or more"},
        {R"({"pieces": [[50, 0]], "obstacles": [{"at": 9, "lane": -4.5}]})",
         "LevelTrack.layout.obstacles[0].lane", "off the road"},
        {R"({"pieces": [[50, 0]], "obstacles": [{"at": 9, "malus": -1}]})",
         "LevelTrack.layout.obstacles[0].malus", "0 or more; got -1"},
        {R"({"pieces": [[50, 0]], "obstacles": [{"at": 9, "side": "MIDDLE"}]})",
         "LevelTrack.layout.obstacles[0].side", "MIDDLE"},
        {R"({"pieces": [[50, 0]], "pickups": [{"at": 9, "type": "GOLD"}]})",
         "LevelTrack.layout.pickups[0].type", "GOLD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // A new library for each layout, so that the error count starts from nothing and a
        // template from an earlier case cannot be found.
        engine::AssetLibrary own;
        engine::ContentLoader check{testing_support::GameRegistry(), own, {.logProblems = false}};
        // Loaded again for every case because the template's TrackKit reference must resolve;
        // otherwise that would add an error of its own to the one expected.
        ASSERT_TRUE(check.LoadFolder(std::filesystem::path(PUPLINE_CONTENT_DIR) / "game"));
        EXPECT_FALSE(check.Load({{"test/track.json", Template(c.layout)}}));
        // One mistake must give one error, with no follow-up messages. Asserting it also makes
        // sure that there is a problem for back() to return.
        ASSERT_EQ(check.errorCount(), 1u);
        const engine::ContentProblem& p = check.problems().back();
        EXPECT_EQ(p.file, "test/track.json");
        // Template puts the layout on the fourth line, and the layouts above contain no line
        // breaks, so an error at any depth within one is reported there.
        EXPECT_EQ(p.line, 4);
        EXPECT_EQ(p.path, "TestTrack");
        EXPECT_EQ(p.field, c.field);
        // The field has to match exactly, but the message only needs to contain the given words,
        // so its remaining text can change without touching this table.
        EXPECT_NE(p.message.find(c.message), std::string::npos) << p.message;
        // A template with a bad layout is not registered at all, so nothing can instantiate it
        // half built.
        EXPECT_EQ(check.FindPrefab("TestTrack"), nullptr);
    }
}

}  // namespace
