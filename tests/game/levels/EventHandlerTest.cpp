// The five milestones, called the way scene wiring and the game call them, each reach the
// kit's analytics as one call, the level number counted from 0.
#include "game/levels/EventHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "game/GameRegistry.h"
#include "game/levels/RecordingKit.h"

namespace {

using EventHandlerTest = testing_support::EngineTest;

TEST_F(EventHandlerTest, EachMilestoneIsOneAnalyticsCall) {
    testing_support::RecordingKit kit;
    game::EventHandler& handler = game::EventHandler::Instance();
    const engine::TypeInfo* type = testing_support::GameRegistry().TypeOf(handler);
    ASSERT_NE(type, nullptr);
    struct Case {
        const char* operation;
        engine::ArgValue argument;
        const char* call;
    };
    const Case cases[] = {
        {"Event_LevelStarted", 0, "LevelStarted 0"},
        {"Event_LevelStarted", 7, "LevelStarted 7"},
        {"Event_LevelCompleted", {}, "LevelCompleted"},
        {"Event_LevelFailed", {}, "LevelFailed"},
        {"Event_GameplayStarted", {}, "GameplayStarted"},
        {"Event_MainMenuLoaded", {}, "MainMenuLoaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        kit.calls.clear();
        const engine::OperationInfo* op = type->FindOperation(c.operation);
        ASSERT_NE(op, nullptr);
        op->call(handler, c.argument);
        EXPECT_EQ(kit.calls, std::vector<std::string>{c.call});
    }
}

}  // namespace
