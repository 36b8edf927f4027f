// The ending's first half, frame by frame in scaled time: the walk and turn onto the ending
// point, the dog's turn, drop and bark, the step forward along the world's +z and the wait that
// enters Ending 5 s after the trigger, also stretched by a slow time scale; the trigger's order
// and its refusal to start a second ending; and the point's placement at the end of the track.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/ending/EndingEvents.h"
#include "game/ending/EndingSceneFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using testing_support::EndingSceneTest;

constexpr float kTol = 1e-3f;
constexpr float kDegTol = 0.05f;

class EndingSequenceTest : public EndingSceneTest {
protected:
    int dogDowns = 0;
    // The frame (counted from the trigger) the dog was announced down in.
    int dogDownFrame = -1;
    int frame = 0;
    engine::ActionList<>::ListenerId downId_ = 0;

    void SetUp() override {
        EndingSceneTest::SetUp();
        downId_ = game::EndingEvents::dogDown().AddListener([this] {
            ++dogDowns;
            dogDownFrame = frame;
        });
    }
    void TearDown() override {
        game::EndingEvents::dogDown().RemoveListener(downId_);
        EndingSceneTest::TearDown();
    }

    // Steps until `seconds` of scaled time have passed since the trigger, at 60 frames a second
    // of real time.
    void StepTo(float seconds, float timeScale) {
        const int target = static_cast<int>(std::lround(seconds * 60.0f / timeScale));
        while (frame < target) {
            ++frame;
            Step();
        }
    }
};

struct Pace {
    float timeScale;
    const char* name;
};

class EndingTimelineTest : public EndingSequenceTest, public testing::WithParamInterface<Pace> {};

TEST_P(EndingTimelineTest, WalkTurnDropStepAndWaitFollowTheirTimes) {
    const float scale = GetParam().timeScale;
    const Vector3 point{2, 0, 10};
    const Quaternion facing = Quaternion::Euler(0, 90, 0);
    BuildEnding(point, {0, 90, 0});
    Step(40);  // the carried model has grown in
    engine.time().timeScale = scale;
    engine::Transform& root = runner->transform();
    const Vector3 start = root.position();
    const float pivotHeight = Pivot().position().y;
    ASSERT_GT(pivotHeight, 0.5f);
    controller->mainFollower->SetEnabled(true);
    controller->plainFollower->SetEnabled(true);

    ending->EndingTrigger();
    EXPECT_FALSE(controller->canMove);
    EXPECT_FALSE(controller->mainFollower->enabled());
    EXPECT_FALSE(controller->plainFollower->enabled());

    // Halfway through the walk: halfway there (linear), the turn already past its end (out-back
    // overshoots), the model straightened by three quarters (out-quad).
    StepTo(0.25f, scale);
    EXPECT_VEC_NEAR(root.position(), start + (point - start) * 0.5f, kTol);
    EXPECT_NEAR(art->transform().localEulerAngles().y, 5.0f, 0.1f);
    StepTo(0.3f, scale);
    EXPECT_GT(root.localEulerAngles().y, 92.0f) << "out-back goes past 90 before settling";

    StepTo(0.5f, scale);
    EXPECT_VEC_NEAR(root.position(), point, kTol);
    EXPECT_LT(Quaternion::Angle(root.localRotation(), facing), kDegTol);
    EXPECT_LT(Quaternion::Angle(art->transform().localRotation(), Quaternion::identity()), kDegTol);
    EXPECT_LT(Quaternion::Angle(Pivot().localRotation(), Quaternion::identity()), kDegTol)
        << "the dog turns only once the walk is over";

    // The dog has turned round in the world; the drop and the step forward begin.
    StepTo(1.0f, scale);
    EXPECT_LT(Quaternion::Angle(Pivot().rotation(), Quaternion::Euler(0, 180, 0)), kDegTol);
    EXPECT_NEAR(Pivot().position().y, pivotHeight, kTol);
    EXPECT_VEC_NEAR(root.position(), point, kTol);
    EXPECT_VEC_NEAR(Dog().handRight->transform().localScale(), Vector3::one(), kTol);

    StepTo(1.25f, scale);
    EXPECT_VEC_NEAR(root.position(), point + Vector3(0, 0, 0.5f), kTol);
    EXPECT_NEAR(Dog().handLeft->transform().localScale().x, 0.25f, kTol);

    // The step forward is along the world's +z, though the point faces +x.
    StepTo(1.5f, scale);
    EXPECT_VEC_NEAR(root.position(), point + Vector3::forward(), kTol);
    EXPECT_VEC_NEAR(Dog().handRight->transform().localScale(), Vector3::zero(), kTol);
    EXPECT_VEC_NEAR(Dog().handLeft->transform().localScale(), Vector3::zero(), kTol);
    EXPECT_EQ(dogDowns, 0);
    StepTo(1.5f + 1.0f / 60.0f * scale, scale);
    EXPECT_TRUE(Dog().dogAnimator->IsInState("Bark"));

    StepTo(1.7f, scale);
    EXPECT_NEAR(Pivot().position().y, 0.0f, kTol);
    EXPECT_EQ(dogDowns, 1);
    EXPECT_EQ(dogDownFrame, static_cast<int>(std::lround(1.7f * 60.0f / scale)));

    StepTo(5.0f - 1.0f / 60.0f * scale, scale);
    EXPECT_FALSE(EnteredEnding()) << "Ending comes 5 s after the trigger, not before";
    StepTo(5.0f, scale);
    EXPECT_TRUE(EnteredEnding());
    EXPECT_EQ(entered.size(), 1u);
    // Nothing moves once the sequence is over.
    Step(30);
    EXPECT_VEC_NEAR(root.position(), point + Vector3::forward(), kTol);
    EXPECT_NEAR(Pivot().position().y, 0.0f, kTol);
}

INSTANTIATE_TEST_SUITE_P(Paces, EndingTimelineTest,
                         testing::Values(Pace{1.0f, "RealTime"}, Pace{0.5f, "HalfSpeed"}),
                         [](const testing::TestParamInfo<Pace>& info) { return info.param.name; });

TEST_F(EndingSequenceTest, TheDogsBonesStopWhenItTurnedRound) {
    BuildEnding();
    Step(40);
    auto& bone = *Dog().MyDogVisualSystem->myDogBoneHandedList.at(0);
    ASSERT_TRUE(bone.secondaryMotionBone->enabled()) << "the carried dog's bones move in the run";
    ending->EndingTrigger();
    StepTo(1.0f - 1.0f / 60.0f, 1.0f);
    EXPECT_TRUE(bone.secondaryMotionBone->enabled());
    StepTo(1.0f, 1.0f);
    EXPECT_FALSE(bone.secondaryMotionBone->enabled());
}

TEST_F(EndingSequenceTest, TheTriggerInvokesItsActionsBeforeTheWalkAndAnnouncesTheStart) {
    BuildEnding();
    std::vector<std::string> order;
    ending->onStartEnding.AddListener(
        [&] { order.push_back(controller->canMove ? "actions, steering on" : "actions, off"); });
    const auto id = game::EndingEvents::endingStarted().AddListener([&] {
        order.push_back(controller->canMove ? "announced, on" : "announced, steering off");
    });
    ending->EndingTrigger();
    game::EndingEvents::endingStarted().RemoveListener(id);
    EXPECT_EQ(order, (std::vector<std::string>{"actions, steering on", "announced, steering off"}));
}

TEST_F(EndingSequenceTest, ASecondTriggerStartsNothingUntilThePointIsPlacedAgain) {
    BuildEnding();
    const Vector3 point = ending->transform().position();
    int started = 0;
    ending->onStartEnding.AddListener([&] { ++started; });
    ending->EndingTrigger();
    StepTo(0.25f, 1.0f);
    {
        engine::LogCapture log;
        ending->EndingTrigger();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has already started"));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
    EXPECT_EQ(started, 1);
    StepTo(6.0f, 1.0f);
    EXPECT_TRUE(EnteredEnding());
    EXPECT_EQ(entered.size(), 1u) << "one wait, one Ending";
    EXPECT_VEC_NEAR(runner->transform().position(), point + Vector3::forward(), kTol);

    // A new track is a new run: the point placed again lets the next trigger start.
    ending->PlaceAtTrackEnd();
    ending->EndingTrigger();
    EXPECT_EQ(started, 2);
}

TEST_F(EndingSequenceTest, ThePointStandsPastTheEndOfThePlayersTrackKeepingItsFacing) {
    BuildEnding({0, 0, 0}, {0, 45, 0});
    // The fixture's track runs straight along +z to (0, 0, 200).
    ending->distancePastTrackEnd = 3;
    ending->PlaceAtTrackEnd();
    EXPECT_VEC_NEAR(ending->transform().position(), Vector3(0, 0, 203), kTol);
    EXPECT_LT(Quaternion::Angle(ending->transform().rotation(), Quaternion::Euler(0, 45, 0)),
              kDegTol);

    player->controllerFollower->SetPath(nullptr);
    EXPECT_THROW(ending->PlaceAtTrackEnd(), engine::NullReferenceError);
}

}  // namespace
