// The scene's reload action: what is wired to run first runs at once, and the scene is built again
// at the end of the frame, not in the middle of the wiring that asked for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/SceneObject.h"
#include "game/levels/Reset.h"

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

}  // namespace
