/*
 * Runs the tween helpers that take an engine component or object in place of a getter and setter,
 * then steps frames and reads the component back. Other tests check that a colour property can be
 * addressed by number as well as by name, and that tweens and plain delays end with what they were
 * started on.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"

using namespace engine;
using testing_support::EngineTest;

class TweenShortcuts : public EngineTest {};

TEST_F(TweenShortcuts, MaterialAndUiTargetsReachTheirEndValues) {
    auto& tag = Create("tag");
    auto& mesh = tag.AddComponent<MeshRenderer>();
    auto& ui = Create("panel");
    auto& group = ui.AddComponent<CanvasGroup>();
    auto& rect = ui.AddComponent<RectTransform>();
    auto& image = ui.AddComponent<Image>();
    auto& line = tag.AddComponent<LineDrawing>();
    // Two tweens share one gradient, each owning one end of it. If either wrote the whole gradient
    // from its starting state, it would undo the other, and the final comparison would fail.
    Tweens::StartColor(line, Color::blue(), 0.25f);
    Tweens::EndColor(line, Color::clear(), 0.25f);
    Tweens::Color(mesh, "_BaseColor", Color::red(), 0.25f);
    Tweens::Fade(group, 0.0f, 0.25f);
    Tweens::Color(image, Color::green(), 0.25f);
    Tweens::AnchorPosX(rect, 40.0f, 0.25f);
    // The tweens last 15 frames. The extra 5 show that the exact end values stay once reached.
    Step(20);
    EXPECT_EQ(mesh.material().GetColor("_BaseColor"), Color::red());
    EXPECT_EQ(group.alpha(), 0.0f);
    EXPECT_EQ(image.color(), Color::green());
    EXPECT_EQ(rect.anchoredPosition(), Vector2(40, 0));
    EXPECT_EQ(line.colorGradient(), (ColorGradient{Color::blue(), Color::clear()}));
}

// By number the colour tweens as by name: half-way after half the time, the end at the end, and
// a property the material lacks is added; other colours stay as they are.
TEST_F(TweenShortcuts, MaterialColourByPropertyNumberMatchesByName) {
    auto& byName = Create("byName").AddComponent<MeshRenderer>();
    auto& byNumber = Create("byNumber").AddComponent<MeshRenderer>();
    for (MeshRenderer* m : {&byName, &byNumber}) m->material().SetColor(Color::white());
    const Color emission(0.2f, 0.4f, 0.6f, 1);
    Tweens::Color(byName, "_BaseColor", Color::black(), 1.0f);
    Tweens::Color(byName, "_EmissionColor", emission, 1.0f);
    Tweens::Color(byNumber, Material::PropertyToId(Material::BaseColor), Color::black(), 1.0f);
    Tweens::Color(byNumber, Material::PropertyToId(Material::EmissionColor), emission, 1.0f);
    // Just past half of 60 frames: the colours must already have left white and not yet be black,
    // so a tween that jumps to its end fails here.
    Step(31);
    EXPECT_EQ(byNumber.material().color(), byName.material().color());
    EXPECT_NE(byNumber.material().color(), Color::white());
    EXPECT_NE(byNumber.material().color(), Color::black());
    Step(40);
    EXPECT_EQ(byNumber.material().color(), Color::black());
    // Compares whole materials, so a stray property left by either way of addressing would show.
    EXPECT_EQ(byNumber.material(), byName.material());
    EXPECT_EQ(byNumber.material().GetColor(Material::EmissionColor), emission);
}

TEST_F(TweenShortcuts, DestroyingTheComponentStopsItsTween) {
    auto& ui = Create("panel");
    auto& group = ui.AddComponent<CanvasGroup>();
    Tween& fade = Tweens::Fade(group, 0.0f, 1.0f);
    TweenHandle handle = fade;
    engine.Destroy(group);
    Step(5);
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenShortcuts, ADelayOnlyWaitsAndGoesWithItsTarget) {
    auto& kept = Create("kept");
    auto& gone = Create("gone");
    int keptDone = 0;
    int goneDone = 0;
    Tweens::Delay(kept, 0.5f).OnComplete([&] { ++keptDone; });
    Tweens::Delay(gone, 0.5f).OnComplete([&] { ++goneDone; });
    // The delays last 30 frames. One target goes at frame 20, frame 29 is still too early for the
    // other, and frame 31 is past its end.
    Step(20);
    engine.Destroy(gone);
    Step(9);
    EXPECT_EQ(keptDone, 0);
    EXPECT_EQ(Tweens::Count(kept), 1);
    Step(2);
    EXPECT_EQ(keptDone, 1);
    EXPECT_EQ(goneDone, 0) << "destroyed with its target";
    EXPECT_EQ(Tweens::Count(kept), 0);
}
