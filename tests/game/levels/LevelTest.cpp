// The level root: Init puts the player on the level's own track with the whole part of the
// starting value, and builds the dog stages for that value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/track/SplinePath.h"
#include "game/levels/Level.h"
#include "game/run/RunSceneFixture.h"

namespace {

// Drives Level::Init against a player and stage table built by the run scene fixture, and checks
// which stage and track the player ends up with. SetUp makes three stages starting at 0, 25 and 75
// and gives the level its track and starting value, so a test needs only to set the value and call
// Init. The parameterised cases cover truncation, stage bounds and values that no int can hold;
// the last test takes the level's references away one at a time.
class LevelTest : public testing_support::RunSceneTest {
protected:
    game::Level* level = nullptr;
    engine::SplinePath* levelTrack = nullptr;
    game::FloatScriptableData* startingYear = nullptr;

    void SetUp() override {
        RunSceneTest::SetUp();
        BuildFeedback();
        BuildTable({0, 25, 75});
        BuildPlayer(false);
        startingYear = &MakeAsset<game::FloatScriptableData>("StartingYear");
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& root = Create("Level");
        level = &root.AddComponent<game::Level>();
        levelTrack = &Create("Track", &root.transform()).AddComponent<engine::SplinePath>();
        levelTrack->SetPoints({{10, 0, 0}, {10, 0, 40}, {30, 0, 80}});
        level->levelSpline = levelTrack;
        level->startingYear = startingYear;
    }
};

struct StartCase {
    float starting;
    int value;
    int stage;
};

class LevelStartTest : public LevelTest, public ::testing::WithParamInterface<StartCase> {};

// The starting value as written: 2.9 -> "Starting2_9", -2.9 -> "StartingMinus2_9".
std::string StartCaseName(const ::testing::TestParamInfo<StartCase>& info) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%g", static_cast<double>(info.param.starting));
    std::string name = "Starting";
    for (const char* p = digits; *p != '\0'; ++p) {
        if (*p == '-') {
            name += "Minus";
        } else if (*p == '.') {
            name += '_';
        } else if (*p == '+') {
            // The plus sign comes from exponents: 3e9 prints as 3e+09 and becomes Starting3e09,
            // since test names may hold only letters, digits and underscores.
            continue;
        } else {
            name += *p;
        }
    }
    return name;
}

TEST_P(LevelStartTest, InitStartsThePlayerOnTheLevelsTrackWithTheWholePartOfTheStartingValue) {
    const StartCase& c = GetParam();
    startingYear->SetValue(c.starting);
    level->Init(nullptr, nullptr);
    EXPECT_EQ(value->Value(), c.value);
    EXPECT_EQ(player->currentObjectIndex, c.stage);
    EXPECT_EQ(player->objectModelList.size(), 3u);
    EXPECT_EQ(player->plainFollower->path(), levelTrack);
    EXPECT_EQ(player->controllerFollower->path(), levelTrack);
    EXPECT_EQ(player->controllerFollower->percent(), 0.0);
    // Placed at the level's track start at once.
    EXPECT_NEAR(engine::Vector3::Distance(player->transform().position(), {10, 0, 0}), 0.0f, 1e-3f);
    Step(40);
    // Compares the whole list, so a second model left active fails too.
    EXPECT_EQ(ActiveModels(), std::vector<int>{c.stage});
}

// The fraction is cut toward zero: 30.99 gives 30, and -2.9 gives -2 where a floor would give -3.
// 75 sits exactly on the last stage's start and already belongs to it; NaN reads as 0.
INSTANTIATE_TEST_SUITE_P(StartingValues, LevelStartTest,
                         ::testing::Values(StartCase{2.9f, 2, 0}, StartCase{-2.9f, -2, 0},
                                           StartCase{30.99f, 30, 1}, StartCase{75.0f, 75, 2},
                                           // beyond the int range: saturated, not undefined
                                           StartCase{3e9f, std::numeric_limits<int>::max(), 2},
                                           StartCase{-1e20f, std::numeric_limits<int>::min(), 0},
                                           StartCase{std::nanf(""), 0, 0}),
                         StartCaseName);

TEST_F(LevelTest, MissingTrackOrStartingValueIsANullReference) {
    level->levelSpline = nullptr;
    EXPECT_THROW(level->Init(nullptr, nullptr), engine::NullReferenceError);
    // Put back so that the second throw can come only from the missing starting value.
    level->levelSpline = levelTrack;
    level->startingYear = nullptr;
    EXPECT_THROW(level->Init(nullptr, nullptr), engine::NullReferenceError);
    EXPECT_EQ(player->controllerFollower->path(), nullptr) << "nothing was bound";
}

}  // namespace
