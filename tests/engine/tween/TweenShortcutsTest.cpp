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
    Tweens::Color(mesh, "_BaseColor", Color::red(), 0.25f);
    Tweens::Fade(group, 0.0f, 0.25f);
    Tweens::Color(image, Color::green(), 0.25f);
    Tweens::AnchorPosX(rect, 40.0f, 0.25f);
    Step(20);
    EXPECT_EQ(mesh.material().GetColor("_BaseColor"), Color::red());
    EXPECT_EQ(group.alpha(), 0.0f);
    EXPECT_EQ(image.color(), Color::green());
    EXPECT_EQ(rect.anchoredPosition(), Vector2(40, 0));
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
