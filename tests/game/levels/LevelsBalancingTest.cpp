// The balancing curves: level 1 sits at the curve's start and maxLevel at its end (numbers
// outside are held there), the curve's value is held inside the range, and amounts round half
// to even.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "game/levels/LevelsBalancing.h"

namespace {

using engine::AnimationCurve;
using game::LevelsBalancing;

// The linear curve from (0, 0) to (1, 1): the amount follows the level straight across.
AnimationCurve Linear() {
    return AnimationCurve::Linear(0, 0, 1, 1);
}

struct Case {
    const char* what;
    int maxLevel;
    LevelsBalancing::Vector2Int range;
    AnimationCurve curve;
    int level;
    int expected;
};

class LevelsBalancingCases : public ::testing::TestWithParam<Case> {};

// The case's description in camel case: "half rounds down to even" -> "HalfRoundsDownToEven".
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    bool wordStart = true;
    for (const char* p = info.param.what; *p != '\0'; ++p) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (!std::isalnum(ch)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(ch)) : static_cast<char>(ch);
        wordStart = false;
    }
    return name;
}

TEST_P(LevelsBalancingCases, LifeAndCoinGainFollowTheirCurveAcrossTheLevels) {
    const Case& c = GetParam();
    LevelsBalancing life;
    life.maxLevel = c.maxLevel;
    life.lifeRange = c.range;
    life.lifeEvolution = c.curve;
    EXPECT_EQ(life.GetLife(c.level), c.expected) << c.what;

    // The coin gain runs the same formula over its own range and curve only.
    LevelsBalancing coins;
    coins.maxLevel = c.maxLevel;
    coins.coinsGainRange = c.range;
    coins.coinsGainEvolution = c.curve;
    coins.lifeRange = {1000, 2000};
    coins.lifeEvolution = AnimationCurve::Constant(0, 1, 0.5f);
    EXPECT_EQ(coins.GetCoinsGain(c.level), c.expected) << c.what;
    EXPECT_EQ(coins.GetLife(c.level), 1500) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, LevelsBalancingCases,
    ::testing::Values(Case{"first level", 50, {10, 30}, Linear(), 1, 10},
                      Case{"last level", 50, {10, 30}, Linear(), 50, 30},
                      Case{"past the last level", 50, {10, 30}, Linear(), 100, 30},
                      Case{"before the first level", 50, {10, 30}, Linear(), 0, 10},
                      Case{"negative level", 50, {10, 30}, Linear(), -7, 10},
                      // (25 - 1) / 49 of the way: 19.8.
                      Case{"in between", 50, {10, 30}, Linear(), 25, 20},
                      Case{"falling range", 50, {30, 10}, Linear(), 50, 10},
                      // Level 2 of 3 is halfway: 2.5 goes down to 2, 3.5 up to 4.
                      Case{"half rounds down to even", 3, {0, 5}, Linear(), 2, 2},
                      Case{"half rounds up to even", 3, {0, 7}, Linear(), 2, 4},
                      Case{"negative half rounds to even", 3, {0, -5}, Linear(), 2, -2},
                      // With maxLevel 1 every level is at the curve's start.
                      Case{"single-level curve", 1, {10, 30}, Linear(), 40, 10},
                      Case{"curve above 1 held at the top",
                           50,
                           {10, 30},
                           AnimationCurve::Constant(0, 1, 1.5f),
                           1,
                           30},
                      Case{"curve below 0 held at the bottom",
                           50,
                           {10, 30},
                           AnimationCurve::Constant(0, 1, -0.5f),
                           50,
                           10},
                      Case{"no keys reads 0", 50, {10, 30}, AnimationCurve(), 50, 10}),
    CaseName);

TEST(LevelsBalancing, EasedCurveClimbsWithoutStepsBack) {
    LevelsBalancing b;
    b.lifeRange = {3, 12};
    b.lifeEvolution = AnimationCurve({{0, 0, 0, 1.6f}, {0.5f, 0.65f, 0.9f, 0.9f}, {1, 1, 0.4f, 0}});
    int previous = b.GetLife(1);
    EXPECT_EQ(previous, 3);
    for (int level = 2; level <= b.maxLevel; ++level) {
        const int life = b.GetLife(level);
        EXPECT_GE(life, previous) << "level " << level;
        previous = life;
    }
    EXPECT_EQ(previous, 12);
}

}  // namespace
