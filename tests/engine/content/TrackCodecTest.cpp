// Animation tracks as content writes them: what loads and plays, and what the loader refuses, with
// the file and line.
#include <gtest/gtest.h>

#include <string>

#include "ContentProblems.h"
#include "EngineFixture.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

using namespace engine;
using testing_support::AllProblems;
using testing_support::EngineTest;

namespace {

// One registry shared by all tests here. The function's statics are set up on the first call, in
// the order written, so the registry exists before the types go into it.
TypeRegistry& Registry() {
    static TypeRegistry r;
    // The comma expression makes the registration part of a static's initialisation, so it runs
    // once however often Registry() is called. A plain call would register the types again each
    // time.
    static bool once = (RegisterEngineTypes(r), true);
    (void)once;
    return r;
}

// A template "Box" with a child "Lid" (a rect and an image) and a clip player whose one clip has
// the given track on line 4.
std::string BoxWithTrack(const std::string& track) {
    return R"({"template": {"name": "Box", "components": [{"type": "ClipPlayer", "fields": {
  "clips": [{"name": "Open", "length": 1,
    "tracks": [
      )" + track +
           R"(
    ]}]}}],
  "children": [{"name": "Lid", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
               {"name": "Hinge"}]}})";
}

// The engine and the loader get the same registry and library, so a test can load content and then
// instantiate it.
class TrackContentTest : public EngineTest {
protected:
    void SetUp() override { engine.SetContent(Registry(), library); }
    // Declared before the loader, which is constructed with it; members are initialised in the
    // order of their declarations.
    AssetLibrary library;
    // The refusals are expected, so the tests read them from problems() and keep them out of the
    // log.
    ContentLoader loader{Registry(), library, {.logProblems = false}};
};

// One track the loader must refuse. track is the JSON of the track alone, which BoxWithTrack
// wraps; message is a piece of the expected problem text.
struct BadTrack {
    const char* name;
    const char* track;
    const char* message;
};

// Takes the parameter through WithParamInterface because the fixture is already a gtest Test;
// TestWithParam would bring in a second Test base.
class BadTrackTest : public TrackContentTest, public ::testing::WithParamInterface<BadTrack> {};

TEST_P(BadTrackTest, IsRefusedWithItsFileAndLine) {
    const BadTrack& c = GetParam();
    EXPECT_FALSE(loader.Load({{"box.json", BoxWithTrack(c.track)}}));
    // Exactly one problem: a bad track must not set off further errors about the clip or the
    // template around it.
    ASSERT_EQ(loader.errorCount(), 1u) << AllProblems(loader);
    const ContentProblem& p = loader.problems().front();
    EXPECT_EQ(p.file, "box.json");
    EXPECT_EQ(p.line, 4);
    EXPECT_NE(p.message.find(c.message), std::string::npos) << p.ToString();
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, BadTrackTest,
    ::testing::Values(
        BadTrack{"MissingPath",
                 R"({"path": "Lidd", "property": "position.y", "keys": [[0, 0], [1, 1]]})",
                 "no object 'Lidd' below 'Box'"},
        BadTrack{"PropertyTheTargetLacks",
                 R"({"path": "Hinge", "property": "Image.color.a", "keys": [[0, 0], [1, 1]]})",
                 "'Hinge' has no Image"},
        BadTrack{"UnknownProperty", R"({"property": "positoin.y", "keys": [[0, 0], [1, 1]]})",
                 "unknown property 'positoin.y'"},
        BadTrack{"NotAnimatable", R"({"property": "Image.type", "keys": [[0, 0]]})",
                 "Image.type is not animatable"},
        BadTrack{"NoSuchComponentLetter", R"({"property": "position.w", "keys": [[0, 0]]})",
                 "'w' is not a component of 'position'"},
        BadTrack{"UnknownEase",
                 R"({"property": "scale", "keys": [[0, [1, 1, 1]]], "ease": "Wobbly"})",
                 "unknown ease 'Wobbly'"},
        BadTrack{"KeysOutOfOrder", R"({"property": "position.x", "keys": [[1, 0], [0.5, 1]]})",
                 "keys go up in time"},
        BadTrack{"ValueOfTheWrongShape", R"({"property": "scale", "keys": [[0, 1]]})",
                 "a list of 3 numbers"},
        BadTrack{"TangentsAndAnEase",
                 R"({"property": "position.x", "keys": [[0, 0, 1, 1]], "ease": "OutQuad"})",
                 "not both"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackContentTest, AnimatorTrackToAMissingPathNamesTheTracksFileAndLine) {
    const char* anims = R"({"assets": [{"type": "AnimatorController", "name": "BoxAnim", "fields": {
  "states": [{"name": "Unlock", "tracks": [
    {"path": "Lid", "property": "scale", "keys": [[0, [0, 0, 0]], [1, [1, 1, 1]]]},
    {"path": "Lidd", "property": "position.y", "keys": [[0, 0], [0.5, 1.2]]}
  ]}]}}]})";
    const char* stage = R"({"scene": "stage", "objects": [{"name": "Stage",
  "components": [{"type": "Animator", "fields": {"controller": {"asset": "BoxAnim"}}}],
  "children": [{"name": "Lid"}]}]})";
    EXPECT_FALSE(loader.Load({{"anims.json", anims}, {"stage.json", stage}}));
    ASSERT_EQ(loader.errorCount(), 1u) << AllProblems(loader);
    const ContentProblem& p = loader.problems().front();
    EXPECT_EQ(p.file, "stage.json");
    EXPECT_EQ(p.line, 2);
    EXPECT_NE(p.message.find("state 'Unlock'"), std::string::npos) << p.ToString();
    EXPECT_NE(p.message.find("(anims.json:4)"), std::string::npos) << p.ToString();
    EXPECT_NE(p.message.find("no object 'Lidd' below 'Stage'"), std::string::npos) << p.ToString();
}

// "Knob" belongs to the Lid template in the other file, and the instance of it inside the box is
// renamed "Top". The path has to use the instance's name and go on into the template's children.
TEST_F(TrackContentTest, TrackPathsReachIntoTemplateInstances) {
    const char* lid = R"({"template": {"name": "Lid", "children": [{"name": "Knob",
  "components": [{"type": "RectTransform"}]}]}})";
    const char* box = R"({"template": {"name": "Box", "components": [{"type": "ClipPlayer",
  "fields": {"clips": [{"name": "Open", "tracks": [
    {"path": "Top/Knob", "property": "RectTransform.sizeDelta.x", "keys": [[0, 1], [1, 2]]}]}]}}],
  "children": [{"prefab": "Lid", "name": "Top"}]}})";
    EXPECT_TRUE(loader.Load({{"lid.json", lid}, {"box.json", box}})) << AllProblems(loader);
}

TEST_F(TrackContentTest, LoadedTracksPlay) {
    // Keys of two entries are time and value. Keys of four add the slopes into and out of the key,
    // so [0, 0, 0, 2] leaves at slope 2 and [1, 1, 0, 0] arrives flat.
    const char* track =
        R"({"path": "Lid", "property": "position.y", "keys": [[0, 0], [0.5, 1.2], [1, 1.2]]},
      {"path": "Hinge", "property": "active", "keys": [[0, true], [0.5, false]]},
      {"path": "Lid", "property": "Image.color.a", "keys": [[0, 0, 0, 2], [1, 1, 0, 0]]})";
    // Stops the test on failure, because the next line dereferences the prefab it looks up.
    ASSERT_TRUE(loader.Load({{"box.json", BoxWithTrack(track)}})) << AllProblems(loader);
    SceneObject& box = engine.Instantiate(*loader.FindPrefab("Box"));
    box.GetComponent<ClipPlayer>()->Play("Open");
    // Two frames of 0.25 s bring the clip to 0.5 s, right on the second key of the position and
    // active tracks and halfway along the alpha curve.
    Step(2, 0.25f);
    const Transform* lid = box.transform().Find("Lid");
    EXPECT_NEAR(lid->localPosition().y, 1.2f, 1e-5f);
    // A key counts from its own time on: at 0.5 s the object is already switched off.
    EXPECT_FALSE(box.transform().Find("Hinge")->object().activeSelf());
    // A curve leaving its first key at a slope of 2, arriving flat: h10 * 2 + h01 at s = 0.5.
    EXPECT_NEAR(lid->object().GetComponent<Image>()->alpha(), 0.125f * 2 + 0.5f, 1e-5f);
}

}  // namespace
