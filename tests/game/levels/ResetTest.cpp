// The scene's reload actions: what is wired to run first runs at once, and the scene is built
// again at the end of the frame, not in the middle of the wiring that asked for it; under the
// transition cover the reload waits for the view to be covered, and the new scene, starting
// covered, uncovers itself; the settings' wipe leaves an empty store behind.
#include "game/levels/Reset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/core/SceneObject.h"
#include "game/DataBankFixture.h"
#include "game/framework/SaveData.h"
#include "game/levels/CoverFixture.h"

namespace {

TEST(ResetTest, ReloadRunsItsFadeThenBuildsTheActiveSceneAgainAtTheFrameEnd) {
    engine::Engine engine;
    int builds = 0;
    engine.SetBuildList({{"first", [](engine::Engine& e) { e.CreateObject("First"); }},
                         {"game", [&builds](engine::Engine& e) {
                              ++builds;
                              e.CreateObject("Reset").AddComponent<game::Reset>();
                          }}});
    engine.Boot(1);
    ASSERT_EQ(builds, 1);
    auto* reset = engine.Find("Reset")->GetComponent<game::Reset>();
    std::vector<std::string> order;
    reset->onFadeOff.AddListener(
        [&] { order.push_back("fade, scene built " + std::to_string(builds)); });

    reset->RELOAD();
    EXPECT_EQ(order, std::vector<std::string>{"fade, scene built 1"});
    EXPECT_EQ(builds, 1) << "the scene was rebuilt inside the call";
    engine.Step(1.0f / 60);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(engine.activeScene().buildIndex(), 1) << "the active scene, not the first one";
    EXPECT_NE(engine.Find("Reset"), nullptr);
    engine.Shutdown();
}

// A one-scene game with a Reset and a cover whose manager starts covered; the journal gets the
// cover's announcements, the fades and the builds.
class ResetUnderCoverTest : public testing_support::DataBankTest {
protected:
    static constexpr float kIn = testing_support::kCoverIn, kOut = testing_support::kCoverOut;
    std::vector<std::string> journal;
    testing_support::CoverJournal covers{&journal};
    int builds = 0;

    void SetUp() override {
        DataBankTest::SetUp();
        engine.SetBuildList({{"game", [this](engine::Engine& e) { Build(e); }}});
        engine.Boot(0);
    }

    void Build(engine::Engine& e) {
        journal.push_back("built " + std::to_string(++builds));
        auto& reset = e.CreateObject("Reset").AddComponent<game::Reset>();
        reset.onFadeOff.AddListener([this] { journal.push_back("fade"); });
        testing_support::BuildCover(
            e, [](const testing_support::BuiltCover& b) { b.manager->outOnCreate = true; });
    }
    engine::SceneObject* Cover() const { return engine.Find("Transitions/Cover"); }
};

TEST_F(ResetUnderCoverTest, TheSceneReloadsOnceCoveredAndTheNewSceneUncoversItself) {
    struct Case {
        const char* name;
        bool resetGone;  // the Reset is destroyed while the cover comes in
    };
    for (const Case c : {Case{"reset kept", false}, Case{"reset gone", true}}) {
        SCOPED_TRACE(c.name);
        StepSeconds(kOut + 2 * kFrame);
        ASSERT_EQ(Cover(), nullptr) << "the first scene's cover has lifted";
        journal.clear();
        const int built = builds;

        auto* reset = engine.Find("Reset")->GetComponent<game::Reset>();
        reset->RELOAD_TRANSITION();
        ASSERT_NE(Cover(), nullptr);
        if (c.resetGone) engine.Destroy(reset->object());
        StepSeconds(kIn - 2 * kFrame);
        EXPECT_EQ(builds, built) << "reloaded before the view was covered";
        StepSeconds(3 * kFrame);
        EXPECT_EQ(builds, built + 1);
        ASSERT_NE(Cover(), nullptr) << "the new scene starts covered";
        EXPECT_TRUE(Cover()->GetComponent<engine::ClipPlayer>()->IsPlaying("Out"));
        StepSeconds(kOut + 2 * kFrame);
        EXPECT_EQ(Cover(), nullptr) << "the new scene uncovered itself";

        std::vector<std::string> expected{"covered", "fade", "built " + std::to_string(built + 1),
                                          "uncovered"};
        if (c.resetGone) expected.erase(expected.begin() + 1);
        EXPECT_EQ(journal, expected);
    }
}

TEST_F(ResetUnderCoverTest, TheSettingsWipeEmptiesTheStoreThenReloads) {
    game::SaveData::SetInt("CurrentLevelID", 4);
    game::SaveData::SetString("publisher.consent", "granted");
    const auto revision = game::SaveData::Revision();
    const int built = builds;

    engine.Find("Reset")->GetComponent<game::Reset>()->RESET_SAVED_SETTINGS();
    EXPECT_FALSE(game::SaveData::Store().HasKey("CurrentLevelID"));
    EXPECT_FALSE(game::SaveData::Store().HasKey("publisher.consent"));
    EXPECT_NE(game::SaveData::Revision(), revision) << "what shows a stored entry reads it again";
    EXPECT_EQ(builds, built);
    engine.Step(kFrame);
    EXPECT_EQ(builds, built + 1);
}

}  // namespace
