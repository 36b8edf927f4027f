// The authored levels (content/game/levels): every sub-level of the catalogue builds a level
// root with a curved track of real length and rows of gates across it; picking the better gate
// of every row climbs from the race's starting value through all seven dog stages, picking the
// worse one does not; and the balancing asset climbs over the levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/content/EngineTypes.h"
#include "engine/track/SplinePath.h"
#include "game/DataBankFixture.h"
#include "game/GameRegistry.h"
#include "game/GameTypes.h"
#include "game/framework/FloatScriptableData.h"
#include "game/levels/Level.h"
#include "game/levels/LevelsBalancing.h"
#include "game/levels/LevelsBank.h"
#include "game/run/EvolutionUnitManager.h"
#include "game/run/Gate.h"
#include "game/run/ObjectDataBank.h"

namespace {

using Action = game::EvolutionUnitManager::evolutionUnitAction;

engine::TypeRegistry& Registry() {
    return testing_support::GameRegistry();
}

// Predicts what a gate would leave without running it. A loss stops at zero, so 5 with a loss of 8
// gives 0 and not -3; an action other than ADD or REMOVE leaves the value as it was.
int Apply(const game::Gate& gate, int value) {
    switch (gate._gateParameters._gateAction) {
        case Action::ADD:
            return value + gate.gateValue;
        case Action::REMOVE:
            return std::max(0, value - gate.gateValue);
        default:
            return value;
    }
}

class LevelContentTest : public testing_support::DataBankTest {
protected:
    engine::AssetLibrary library;
    // Declared after the library it is given, because members are built in declaration order. With
    // logging off, the check of problems() in SetUp is what makes a content problem fail the test.
    engine::ContentLoader loader{Registry(), library, {.logProblems = false}};

    void SetUp() override {
        DataBankTest::SetUp();
        // A fatal assertion in SetUp keeps the test body from running, so the tests can look
        // assets up by name without considering a half-loaded folder.
        ASSERT_TRUE(loader.LoadFolder(std::filesystem::path(PUPLINE_CONTENT_DIR) / "game"));
        ASSERT_EQ(loader.problems().size(), 0u);
    }
};

TEST_F(LevelContentTest, EverySubLevelIsACurvedTrackWhoseBestGatesClimbThroughEveryStage) {
    auto* bank = library.Find<game::LevelsBank>("LevelsBank");
    auto* stages = library.Find<game::ObjectDataBank>("DogStages");
    auto* start = library.Find<game::FloatScriptableData>("StartingUnitUpgrade");
    ASSERT_TRUE(bank && stages && start);
    ASSERT_GE(bank->chapters.size(), 2u);
    int looping = 0, once = 0;
    // The last entry is taken as the highest stage, so the list has to run from the lowest to the
    // highest value.
    const int top = stages->objectDatasList.back()->unitDisplay;
    for (const auto& chapter : bank->chapters) {
        for (const auto& data : chapter->subLevels) {
            SCOPED_TRACE(data->name);
            (data->isLooped ? looping : once) += 1;
            ASSERT_TRUE(data->levelTemplate);
            engine::SceneObject& root = engine.Instantiate(*data->levelTemplate);
            auto* level = root.GetComponent<game::Level>();
            ASSERT_NE(level, nullptr);
            ASSERT_TRUE(level->levelSpline && level->startingYear);
            const engine::SplinePath& track = *level->levelSpline;
            EXPECT_GE(track.length(), 150.0f);
            EXPECT_LE(track.length(), 250.0f);
            // Curved: the end is well off the line the track starts along.
            const engine::SplineSample first = track.Evaluate(0), last = track.Evaluate(1);
            // Projects the way from start to end onto the right vector at the start, which gives
            // the sideways offset. A straight track gives 0 however long it is; an end 120 ahead
            // and 40 to the side gives 40. The absolute value accepts a bend to either side.
            EXPECT_GT(std::abs(engine::Vector3::Dot(last.position - first.position, first.right())),
                      10.0f);

            // Rows are taken in child order and not sorted, so they have to be authored in the
            // order the runner meets them.
            const auto& rows = root.transform().Find("Gates")->object().children();
            EXPECT_GE(rows.size(), 7u);
            // Two races are followed at once, both from the start value with its fraction cut off.
            // Each applies the gates to its own running value, since a loss that stops at zero can
            // cost one less than the other.
            int best = static_cast<int>(start->Value()), worst = best;
            // The comparison below is strict, so a row at the very start of the track fails, as do
            // two rows at the same point.
            double previous = 0;
            for (const auto& row : rows) {
                const double at = track.Project(row->transform().position());
                EXPECT_GT(at, previous) << row->name << " is not after the row before it";
                previous = at;
                // On the track, across it.
                EXPECT_LT(engine::Vector3::Distance(track.EvaluatePosition(at),
                                                    row->transform().position()),
                          0.2f);
                // Both start outside the range of expected results, so the first gate replaces
                // them.
                int rowBest = -1, fromWorst = 1 << 30;
                for (game::Gate* gate : row->GetComponentsInChildren<game::Gate>()) {
                    rowBest = std::max(rowBest, Apply(*gate, best));
                    fromWorst = std::min(fromWorst, Apply(*gate, worst));
                }
                // A row with a single loss can be passed between the lanes.
                best = std::max(rowBest, best);
                // The worst line can only stay level or drop: at 5, a row of +10 and +20 gives 15
                // as its lower result, and 5 is kept, as if the runner had missed both gates.
                worst = std::min(fromWorst, worst);
            }
            EXPECT_GE(best, top) << "the best line does not reach the last dog";
            // Index 2 is the third stage, so the worst line has to end below the value at which
            // that stage stands.
            EXPECT_LT(worst, stages->objectDatasList[2]->unitDisplay)
                << "careless play is not punished";
            // Removed before the next sub-level is built, so that the levels do not pile up in the
            // one engine.
            engine.DestroyImmediate(root);
        }
    }
    // Both kinds have to occur in the catalogue; this also fails when the loops above found no
    // sub-levels at all.
    EXPECT_GT(looping, 0);
    EXPECT_GT(once, 0);
}

TEST_F(LevelContentTest, BalancingClimbsFromTheFirstLevelToTheLast) {
    auto* balancing = library.Find<game::LevelsBalancing>("LevelsBalancing");
    ASSERT_NE(balancing, nullptr);
    // Levels count from 1 here, unlike the loader's numbers, which start at 0. Both ends of the
    // range have to be hit exactly.
    EXPECT_EQ(balancing->GetLife(1), balancing->lifeRange.x);
    EXPECT_EQ(balancing->GetLife(balancing->maxLevel), balancing->lifeRange.y);
    EXPECT_EQ(balancing->GetCoinsGain(1), balancing->coinsGainRange.x);
    EXPECT_EQ(balancing->GetCoinsGain(balancing->maxLevel), balancing->coinsGainRange.y);
    // Starts at 2 because each level is compared with the one before it. Equal neighbours pass, so
    // a plateau is allowed but a drop is not.
    for (int level = 2; level <= balancing->maxLevel; ++level) {
        EXPECT_GE(balancing->GetLife(level), balancing->GetLife(level - 1)) << level;
        EXPECT_GE(balancing->GetCoinsGain(level), balancing->GetCoinsGain(level - 1)) << level;
    }
}

}  // namespace
