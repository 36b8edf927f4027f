// The player's value and the gates: the value change with its clamp and feedback, the obstacle
// tenth, a gate contact's whole chain in order, gate visuals and the placement components.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/run/GateArea.h"
#include "game/run/GateBounce.h"
#include "game/run/GateStatic.h"
#include "game/run/RunSceneFixture.h"

namespace {

using game::Gate;
using testing_support::kNegative;
using testing_support::kOff;
using testing_support::kPositive;
using testing_support::RunSceneTest;
using Action = game::EvolutionUnitManager::evolutionUnitAction;

// Subscribing is left to each test through Listen(), so seen stays empty in tests that check only
// the final value.
class EvolutionUnitTest : public RunSceneTest {
protected:
    std::vector<int> seen;  // every value assignment subscribers were told about

    // Records every assignment in order, the intermediate ones included, so a clamped change
    // leaves two entries. A SetValue() made by the test itself lands here too, so a test has to
    // clear seen after setting its start value.
    void Listen() {
        value->OnValueChange().Subscribe(
            game::Handler<const int&>(this, 1, [this](const int& v) { seen.push_back(v); }));
    }
};

// The value change: assignments, clamp and the feedback that follows every change.
struct ChangeCase {
    int start;
    int amount;
    bool canBeNegative;
    // The last entry is also the expected final value. An empty list means the value must still
    // equal start.
    std::vector<int> assignments;
    // Exactly one of the two calendar triggers may be set after a change: "positive" when this is
    // true, "negative" otherwise.
    bool calendarPositive;
};

// All cases share one feedback scene, so each one has to undo what the previous case left in the
// recorder, the triggers and the settings before it makes its change.
TEST_F(EvolutionUnitTest, UpdateEvolutionUnitAssignsClampsAndPlaysFeedback) {
    // The feedback follows the sign of the amount, not the result. INT_MAX + 1 wraps to INT_MIN
    // and is then clamped to 0, yet the calendar still gets "positive" because the amount was 1.
    const ChangeCase cases[] = {
        {20, -30, false, {-10, 0}, false},  // clamped: subscribers see -10, then 0
        {20, -30, true, {-10}, false},      // negatives allowed: stays -10
        {20, 5, false, {25}, true},
        {20, 0, false, {}, false},  // no change notifies nobody; 0 counts as negative
        {0, -3, false, {-3, 0}, false},
        {std::numeric_limits<int>::max(), 1, true, {std::numeric_limits<int>::min()}, true},
        {std::numeric_limits<int>::max(), 1, false, {std::numeric_limits<int>::min(), 0}, true},
    };
    BuildFeedback();
    Listen();
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.amount));
        manager->canBeNegative = c.canBeNegative;
        // Must come before the clear, or the start value itself would be recorded as an assignment
        // of this case.
        value->SetValue(c.start);
        seen.clear();
        // A trigger still set from the previous case would break the check below that the opposite
        // one is unset.
        calendarAnimator->ResetTrigger("positive");
        calendarAnimator->ResetTrigger("negative");
        // The recorded pulses add up over the cases, so only the difference is compared.
        const size_t pulses = MediumPulses();

        manager->UpdateEvolutionUnit(c.amount, kNegative);

        EXPECT_EQ(seen, c.assignments);
        EXPECT_EQ(value->Value(), c.assignments.empty() ? c.start : c.assignments.back());
        EXPECT_EQ(calendarAnimator->GetBool("positive"), c.calendarPositive);
        EXPECT_EQ(calendarAnimator->GetBool("negative"), !c.calendarPositive);
        // One pulse for each call, whether it made no assignment (20 + 0) or two (20 - 30, then
        // the clamp).
        EXPECT_EQ(MediumPulses(), pulses + 1);
        EXPECT_GT(engine::Tweens::Count(tag->object()), 0);  // the punch
        Step(30);  // let the tag settle before the next case
    }
}

// The change is minus a tenth of the value, with the fraction dropped: 25 loses 2, 1234 loses 123,
// and 9 loses nothing. A negative value moves up towards zero, as -50 has a tenth of -5 and ends
// at -45.
TEST_F(EvolutionUnitTest, ObstacleHitTakesATenthTruncatedTowardZero) {
    struct Case {
        int start;
        int expected;
    };
    const Case cases[] = {{9, 9}, {25, 23}, {1234, 1111}, {0, 0}, {-50, -45}, {10, 9}};
    // Negatives must be allowed here, or the -50 case would be clamped to 0 instead of ending at
    // -45.
    BuildFeedback(/*canBeNegative=*/true);
    for (const Case& c : cases) {
        value->SetValue(c.start);
        // Each case has to set the trigger anew. That includes 9, whose change of 0 still counts
        // as negative.
        calendarAnimator->ResetTrigger("negative");
        const size_t pulses = MediumPulses();
        manager->ObstacleHit(kNegative);
        EXPECT_EQ(value->Value(), c.expected) << c.start;
        EXPECT_EQ(MediumPulses(), pulses + 1) << "feedback plays for a change of 0 too";
        // From -50 the change is +5, so "negative" is not expected there.
        if (c.start >= 0) {
            EXPECT_TRUE(calendarAnimator->GetBool("negative")) << c.start;
        }
    }
    // The exact tenth would truncate to 214748364. The expected number is what single-precision
    // arithmetic gives, since floats of this size lie 16 apart and 214748368 is the nearest one.
    EXPECT_EQ(game::EvolutionUnitManager::TenthOf(std::numeric_limits<int>::max()), 214748368);
}

// A failing change is not rolled back. The exception leaves the steps before it done and the steps
// after it undone, so the value and the pulse count show how far each call got.
TEST_F(EvolutionUnitTest, MissingValueAssetOrPopupFailsAtTheirStep) {
    BuildFeedback();
    engine::LogCapture capture;
    manager->playerEvolutionUnitData = nullptr;
    EXPECT_THROW(manager->UpdateEvolutionUnit(5, kPositive), engine::NullReferenceError);
    EXPECT_TRUE(engine::Haptics::Recorded().empty()) << "nothing after the failed step";

    manager->playerEvolutionUnitData = value;
    value->SetValue(1);
    engine.Destroy(*engine.Find("Popup"));
    // Gives the destroyed popup a frame to go away before the next change needs it.
    Step();
    // The value step (1 + 5 = 6) and the pulse both come before the popup, so they remain although
    // the call throws.
    EXPECT_THROW(manager->UpdateEvolutionUnit(5, kPositive), engine::NullReferenceError);
    EXPECT_EQ(value->Value(), 6) << "the steps before the popup ran";
    EXPECT_EQ(MediumPulses(), 1u);
}

// The whole chain of one contact, in order: value (and clamp), feedback, stage swap, designer
// actions, panel colour, deactivation.
TEST_F(EvolutionUnitTest, GateContactRunsTheWholeChainInOrder) {
    BuildFeedback();
    // With this table a value of 20 belongs to stage 1 and 0 to stage 0, so the gate's change
    // forces a stage swap that the journal can show.
    BuildTable({0, 10, 50, 100});
    value->SetValue(20);
    engine::SceneObject& runner = BuildPlayer();
    ASSERT_EQ(player->currentObjectIndex, 1);
    Gate& gate = MakeGate(Action::REMOVE, 30);
    // The gate draws its label and panel colour in its first frame, so both can be checked only
    // after this step.
    Step();
    ASSERT_EQ(gate.topText->text(), "-30$");
    ASSERT_EQ(gate.squareRenderer->color, kNegative);

    std::vector<std::string> journal;
    // Stores the whole visible state with the name of each event. One comparison of the journal
    // then proves both the order of the callbacks and which effects had not yet happened at each
    // of them.
    auto snapshot = [&](const std::string& what) {
        journal.push_back(what + " pulses=" + std::to_string(MediumPulses()) +
                          " calendar=" + (calendarAnimator->GetBool("negative") ? "neg" : "-") +
                          " stage=" + std::to_string(player->currentObjectIndex) +
                          " panel=" + (gate.squareRenderer->color == kOff ? "off" : "on") +
                          " active=" + (gate.object().activeSelf() ? "1" : "0"));
    };
    // Subscribed after the start value was set, so the journal holds only assignments made by the
    // gate.
    value->OnValueChange().Subscribe(game::Handler<const int&>(
        this, 2, [&](const int& v) { snapshot("value " + std::to_string(v)); }));
    player->onEvolve.AddListener([&] { snapshot("evolve"); });
    gate.onTriggered.AddListener([&] { snapshot("triggered"); });

    Run(runner, 30);

    // 20 - 30 is announced as -10 before the clamp to 0, and neither pulse nor calendar has run by
    // then. Both are done when the stage swaps. The panel is still on and the gate still active
    // during the designer actions, so those two changes come last and are checked after the
    // journal.
    const std::vector<std::string> expected = {
        "value -10 pulses=0 calendar=- stage=1 panel=on active=1",
        "value 0 pulses=0 calendar=- stage=1 panel=on active=1",
        "evolve pulses=1 calendar=neg stage=0 panel=on active=1",
        "triggered pulses=1 calendar=neg stage=0 panel=on active=1",
    };
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(value->Value(), 0);
    EXPECT_EQ(gate.squareRenderer->color, kOff);
    EXPECT_FALSE(gate.object().activeSelf());
    EXPECT_EQ(MediumPulses(), 1u) << "one contact, however long the runner stays inside";
}

// A gate reacts to the moment of entry, not to being overlapped. Each new attempt therefore first
// puts the runner back at the start and steps once, which ends the old contact.
TEST_F(EvolutionUnitTest, OnlyThePlayerTagSetsAGateOffAndOnlyWhileActive) {
    BuildFeedback();
    BuildTable({0});
    value->SetValue(5);
    engine::SceneObject& runner = BuildPlayer();
    Gate& gate = MakeGate(Action::ADD, 7);
    runner.tag = "Untagged";
    Run(runner, 30);
    EXPECT_EQ(value->Value(), 5);
    EXPECT_TRUE(gate.object().activeSelf());

    // Back through it as the player, while it is temporarily disabled: ignored for 0.5 s.
    runner.tag = "Player";
    runner.transform().SetPosition({0, 0, 0});
    Step();
    // The disabled time starts here. The 20 frames of the run end within it, and the 15 after them
    // carry past 0.5 s, so the gate switches back on while the runner stands inside.
    gate.TemporaryDisable();
    Run(runner, 20);  // inside the gate at frame ~16 (< 0.5 s)
    EXPECT_EQ(value->Value(), 5);
    Step(15);  // re-enabled, but the runner is already inside: no new contact
    EXPECT_TRUE(gate.isGateActive);
    runner.transform().SetPosition({0, 0, 0});
    Step();
    Run(runner, 30);
    // Only the last entry counts: 5 + 7.
    EXPECT_EQ(value->Value(), 12);
    EXPECT_FALSE(gate.object().activeSelf());
}

// Neither action multiplies or divides: 10 with a MULTIPLY gate of 3 ends at 13, not 30. The
// colour and text are set before the first step, so a redraw that touched them would show.
TEST_F(EvolutionUnitTest, MultiplyAndDivideGatesAddAndKeepTheirAuthoredLook) {
    BuildFeedback();
    BuildTable({0});
    value->SetValue(10);
    engine::SceneObject& runner = BuildPlayer();
    Gate& gate = MakeGate(Action::MULTIPLY, 3);
    const engine::Color authored{0.2f, 0.3f, 0.9f, 1};
    gate.squareRenderer->color = authored;
    gate.topText->SetText("x3");
    Step();
    EXPECT_EQ(gate.gateValue, 3);
    EXPECT_EQ(gate.squareRenderer->color, authored);
    EXPECT_EQ(gate.topText->text(), "x3");
    Run(runner, 30);
    EXPECT_EQ(value->Value(), 13);
}

// The amount is drawn once, in the gate's first frame, and then used for both the label and the
// change. A second draw on contact would match the label only about one time in five, so twelve
// rounds would hardly all pass.
TEST_F(EvolutionUnitTest, RangedGateShowsAndAppliesTheSameAmount) {
    BuildFeedback();
    BuildTable({0});
    for (int round = 0; round < 12; ++round) {
        value->SetValue(100);
        engine::SceneObject& runner = BuildPlayer();
        Gate& gate = MakeGate(Action::ADD, 0);
        // The range has to be set before the first step, because that is when the gate draws its
        // amount.
        gate._gateParameters.useRange = true;
        gate._gateParameters._evolutionUnitRangeValue = {5.9f, 10.7f};  // truncated: 5..9
        Step();
        const int shown = gate.gateValue;
        EXPECT_GE(shown, 5);
        EXPECT_LE(shown, 9);
        EXPECT_EQ(gate.topText->text(), "+" + std::to_string(shown) + "$");
        Run(runner, 30);
        EXPECT_EQ(value->Value(), 100 + shown);
        // The old runner and gate must be gone before the next round, so that it again has one
        // player and one gate.
        engine.Destroy(runner);
        engine.Destroy(gate.object());
        Step();
    }
}

TEST(GateParameters, RangeDrawsCoverLowToBelowHigh) {
    // A fixed seed keeps the counts below the same on every run.
    engine::Random::InitState(7);
    Gate::GateParameters p;
    p.useRange = true;
    p._evolutionUnitRangeValue = {5, 10};
    // Indexed by the drawn value itself, so of the slots 0 to 10 only 5 to 9 may fill.
    std::vector<int> counts(11, 0);
    for (int i = 0; i < 2000; ++i) {
        int v = p.CalculAndGetGateValue();
        // These two checks have to stop the test on failure, because v is used as an index right
        // after them.
        ASSERT_GE(v, 5);
        ASSERT_LT(v, 10);
        ++counts[static_cast<size_t>(v)];
    }
    // Five values share 2000 draws, about 400 each, so 300 leaves wide room for chance while still
    // catching a value that is hardly ever drawn.
    for (int v = 5; v < 10; ++v) EXPECT_GT(counts[static_cast<size_t>(v)], 300) << v;

    // The bounds become -3 and -2, and since the upper one is excluded, -3 is the only possible
    // draw.
    p._evolutionUnitRangeValue = {-3.9f, -2.1f};  // toward zero: -3 .. -3
    EXPECT_EQ(p.CalculAndGetGateValue(), -3);
    // Both bounds end up as the same int, so this also covers a range with no width, which gives
    // back its lower bound.
    p._evolutionUnitRangeValue = {1e20f, 3e20f};  // far beyond int: saturates, no overflow
    EXPECT_EQ(p.CalculAndGetGateValue(), std::numeric_limits<int>::max());
    p.useRange = false;
    p._evolutionUnitValue = 42;
    EXPECT_EQ(p.CalculAndGetGateValue(), 42);
}

TEST_F(EvolutionUnitTest, GateLabelsUseTheCompactNumber) {
    struct Case {
        Action action;
        int amount;
        const char* text;
        engine::Color panel;
    };
    // The sign comes from the action and not from the amount, so a REMOVE gate of 0 shows "-0$" on
    // the negative colour.
    const Case cases[] = {{Action::ADD, 12, "+12$", kPositive},
                          {Action::ADD, 1500, "+1.5K$", kPositive},
                          {Action::REMOVE, 2500000, "-2.5M$", kNegative},
                          {Action::REMOVE, 0, "-0$", kNegative}};
    for (const Case& c : cases) {
        Gate& gate = MakeGate(c.action, c.amount);
        gate.UpdateVisual();
        EXPECT_EQ(gate.topText->text(), c.text);
        EXPECT_EQ(gate.squareRenderer->color, c.panel) << c.text;
    }
    Gate& gate = MakeGate(Action::ADD, 1);
    gate.SetBottomText("bonus");
    EXPECT_EQ(gate.bottomText->text(), "bonus");
}

TEST_F(EvolutionUnitTest, RemoveGateOfTheSmallestIntWrapsInsteadOfOverflowing) {
    // With negatives forbidden the result would be clamped to 0 and the wrapped change could not
    // be seen.
    BuildFeedback(/*canBeNegative=*/true);
    BuildTable({0});
    value->SetValue(0);
    engine::SceneObject& runner = BuildPlayer();
    MakeGate(Action::REMOVE, std::numeric_limits<int>::min());
    Step();
    Run(runner, 30);
    EXPECT_EQ(value->Value(), std::numeric_limits<int>::min());
}

// A gate's change and the player's value both wrap around the 32-bit range, with results a
// build without overflow checks must reach too.
TEST_F(EvolutionUnitTest, GateChangesWrapAroundThe32BitRange) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int start;
        Action action;
        int amount;
        int end;
    };
    // Worked through modulo 2^32: INT_MAX + INT_MAX is 2^32 - 2, which reads as -2, and INT_MIN +
    // INT_MIN is -2^32, which reads as 0. INT_MIN - 1 comes out at INT_MAX, and INT_MAX - (-1) at
    // INT_MIN.
    const Case cases[] = {
        {-10, Action::REMOVE, kMin, kMax - 9},  // -(INT_MIN) is INT_MIN: -10 + INT_MIN wraps up
        {5, Action::REMOVE, kMin, kMin + 5},   {kMin, Action::REMOVE, 1, kMax},
        {kMax, Action::ADD, kMax, -2},         {kMax, Action::REMOVE, -1, kMin},
        {kMin, Action::ADD, kMin, 0},
    };
    BuildFeedback(/*canBeNegative=*/true);
    BuildTable({0});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.action == Action::ADD ? " + " : " - ") +
                     std::to_string(c.amount));
        value->SetValue(c.start);
        engine::SceneObject& runner = BuildPlayer();
        Gate& gate = MakeGate(c.action, c.amount);
        Step();
        Run(runner, 30);
        EXPECT_EQ(value->Value(), c.end);
        engine.Destroy(runner);
        engine.Destroy(gate.object());
        Step();
    }
}

TEST_F(EvolutionUnitTest, GateWithoutAPlayerInTheSceneStopsAfterTheValueChange) {
    BuildFeedback();
    value->SetValue(3);
    // Built by hand with just the tag and a collider. That is enough to start a contact, but there
    // is no player component for the stage swap to find, so the chain breaks after 3 + 4 = 7.
    engine::SceneObject& runner = Create("Runner");
    runner.tag = "Player";
    runner.AddComponent<engine::BoxCollider>();
    Gate& gate = MakeGate(Action::ADD, 4);
    Step();
    engine::LogCapture capture;
    Run(runner, 30);
    EXPECT_EQ(value->Value(), 7);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Player"));
    EXPECT_TRUE(gate.object().activeSelf()) << "the rest of the contact was abandoned";
}

// Placement components push their parameters at creation, before the gates' own first redraw.
TEST_F(EvolutionUnitTest, GateAreaPushesEachSideIntoItsGate) {
    // Declared outside the block because the checks must wait until the scope has ended and the
    // area has pushed its parameters.
    Gate* leftGate = nullptr;
    Gate* rightGate = nullptr;
    {
        // One tree, created when the scope ends: the pair first, as content builds it.
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& area = Create("Area");
        // Both gates are authored as ADD with 0, so the labels and the REMOVE action checked below
        // can only have come from the area.
        leftGate = &MakeGate(Action::ADD, 0, {-2.5f, 0, 0}, &area.transform());
        rightGate = &MakeGate(Action::ADD, 0, {2.5f, 0, 0}, &area.transform());
        auto& a = area.AddComponent<game::GateArea>();
        Gate& left = *leftGate;
        Gate& right = *rightGate;
        a.leftGate = &left;
        a.rightGate = &right;
        a.leftGateParameters._evolutionUnitValue = 15;
        a.rightGateParameters._gateAction = Action::REMOVE;
        a.rightGateParameters._evolutionUnitValue = 40;
    }
    Gate& left = *leftGate;
    Gate& right = *rightGate;
    // No frame has been stepped yet, so these labels prove that the push at creation also redraws
    // the gates.
    EXPECT_EQ(left.topText->text(), "+15$");
    EXPECT_EQ(right.topText->text(), "-40$");
    EXPECT_EQ(right.squareRenderer->color, kNegative);
    EXPECT_EQ(right._gateParameters._gateAction, Action::REMOVE);
}

class GateStaticTest : public EvolutionUnitTest {
protected:
    // The scope holds back creation until it ends on return, so the component first runs with all
    // its fields set. The gate must already exist. The amount 9 marks parameters that came from
    // here, as the tests make their gates with 0.
    game::GateStatic& MakeStatic(Gate& gate, Gate::gateSide side, bool random) {
        engine::Engine::CreationScope scope(engine);
        auto& s = Create("Static").AddComponent<game::GateStatic>();
        s.gate = &gate;
        s.myGateSide = side;
        s.isRandomSide = random;
        s.gateParameters._evolutionUnitValue = 9;
        return s;
    }
};

TEST_F(GateStaticTest, StandsInItsLaneKeepingHeightAndDepth) {
    for (auto [side, x] : {std::pair{Gate::gateSide::LEFT, -2.5f}, {Gate::gateSide::RIGHT, 2.5f}}) {
        Gate& gate = MakeGate(Action::ADD, 0, {0.3f, 1.5f, 7});
        MakeStatic(gate, side, false);
        // The lane replaces the authored x of 0.3 instead of being added to it.
        EXPECT_EQ(gate.transform().localPosition(), (engine::Vector3{x, 1.5f, 7}));
        EXPECT_EQ(gate.topText->text(), "+9$");
    }
}

TEST_F(GateStaticTest, RandomSideDrawsBothLanes) {
    int left = 0;
    int right = 0;
    for (int i = 0; i < 200; ++i) {
        Gate& gate = MakeGate(Action::ADD, 0);
        game::GateStatic& s = MakeStatic(gate, Gate::gateSide::LEFT, true);
        // The drawn side is written back to myGateSide, so the position is checked against it and
        // not against the LEFT passed in.
        const float x = gate.transform().localPosition().x;
        EXPECT_EQ(x, s.myGateSide == Gate::gateSide::LEFT ? -2.5f : 2.5f);
        (s.myGateSide == Gate::gateSide::LEFT ? left : right)++;
    }
    // Each lane is expected about 100 times in 200 draws, so 70 fails only if the draw is clearly
    // lopsided.
    EXPECT_GT(left, 70);
    EXPECT_GT(right, 70);
}

TEST_F(GateStaticTest, AnInvalidSideFailsAfterCopyingTheParameters) {
    Gate& gate = MakeGate(Action::ADD, 0, {0.3f, 0, 4});
    engine::LogCapture capture;
    // 2 is neither LEFT nor RIGHT. The parameters are copied before the side is looked at, so the
    // gate has the amount 9 but was neither moved nor redrawn when the error came.
    MakeStatic(gate, static_cast<Gate::gateSide>(2), false);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "not a side"));
    EXPECT_EQ(gate._gateParameters._evolutionUnitValue, 9);
    EXPECT_EQ(gate.transform().localPosition(), (engine::Vector3{0.3f, 0, 4}));
    EXPECT_EQ(gate.topText->text(), "");
    Step();  // drawn with the copied parameters when first active
    EXPECT_EQ(gate.topText->text(), "+9$");
}

TEST_F(EvolutionUnitTest, GateBounceSweepsBetweenTheLanes) {
    Gate& gate = MakeGate(Action::ADD, 0);
    game::GateBounce* bounce = nullptr;
    {
        engine::Engine::CreationScope scope(engine);
        bounce = &Create("Bounce").AddComponent<game::GateBounce>();
        bounce->gate = &gate;
        bounce->gateParameters._evolutionUnitValue = 6;
    }
    // The offset is drawn at random when the component is created, so only its range can be
    // checked.
    EXPECT_GE(bounce->offset, 0.0f);
    EXPECT_LE(bounce->offset, 2.0f);
    EXPECT_EQ(gate.topText->text(), "+6$");

    // Removes the random phase, so the positions below depend on time alone.
    bounce->offset = 0;
    // The gate covers the 4.5 units between the ends in 2.25 s, which is 2 units per second: after
    // 9 frames, or 1.125 s, it has gone 2.25 units from -2.25 to 0.
    struct Sample {
        int frames;  // at 1/8 s each
        float x;
    };
    // t = 0, 1.125, 2.25 (the right end), 3.375, 4.5 (back left), 5.625.
    const Sample samples[] = {{0, -2.25f}, {9, 0}, {18, 2.25f}, {27, 0}, {36, -2.25f}, {45, 0}};
    int stepped = 0;
    for (const Sample& s : samples) {
        // No frame has run since the offset was cleared, so the start is computed directly instead
        // of being read from the transform.
        if (s.frames == 0) {
            EXPECT_EQ(bounce->PositionAt(0), (engine::Vector3{-2.25f, 0, 0.98f}));
            continue;
        }
        // Sample frames count from the start, so only the difference is stepped. A step of 1/8 s
        // is exact in binary, so the summed time does not drift.
        Step(s.frames - stepped, 0.125f);
        stepped = s.frames;
        EXPECT_NEAR(gate.transform().localPosition().x, s.x, 1e-4f) << s.frames;
        EXPECT_FLOAT_EQ(gate.transform().localPosition().z, 0.98f);
    }
    // Its own phase: an offset of 1 is half a second ahead.
    bounce->offset = 1;
    // At 2 units per second the offset of 1 puts the gate at -1.25 at time 0 and at -0.25 half a
    // second later, one unit further on.
    EXPECT_NEAR(bounce->PositionAt(0).x, bounce->PositionAt(0.5f).x - 1.0f, 1e-5f);
}

}  // namespace
