// The game's screens as a player sees them: the shipped content in a game session, driven to each
// screen through its own buttons, rendered at 540 x 960 and looked at where its main elements
// are: the menu's runner, shadow and Play button; the run with the last dog stage carried under
// its value tag; the sell-or-keep screen's buttons; and the shelter's places. Each element is
// found through the scene (projected bounds, UI rects), never through the models' colours, so
// remodelled dogs or restyled panels keep the tests meaningful.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/BotFinger.h"
#include "app/bot/ButtonPress.h"
#include "app/render/FrameImage.h"
#include "app/render/FrameProbe.h"
#include "app/render/RenderTarget.h"
#include "app/render/SceneRenderer.h"
#include "app/render/SharedGlContext.h"
#include "app/session/GameSession.h"
#include "app/session/SessionFixture.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/ending/ShelterSpawnPoint.h"
#include "game/run/EvolutionUnitManager.h"
#include "game/run/EvolutionUnitTag.h"
#include "game/run/Player.h"
#include "game/run/PlayerController.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using testing_support::Compare;
using testing_support::Describe;
using testing_support::PixelAt;

class ScreenRenderTest : public testing_support::SessionTest {
protected:
    static constexpr int kWidth = 540, kHeight = 960;
    static constexpr float kFrame = 1.0f / 60;
    static constexpr int kSteeringFinger = 2;

    void SetUp() override {
        SessionTest::SetUp();
        std::string error;
        renderer_ = testing_support::SharedSceneRenderer(&error);
        if (!renderer_) GTEST_SKIP() << "no headless OpenGL ES 3.0 context: " << error;
        session = app::GameSession::Load(PUPLINE_CONTENT_DIR);
        ASSERT_TRUE(session && session->OpenSave("", "test"));
        // No test adverts: they come by the wall clock, and the screens are the game's.
        app::KitSettings kit;
        kit.ads = false;
        ASSERT_TRUE(session->StartKit(kit, "test"));
        engine::Screen::SetSize(kWidth, kHeight);
        target_ = std::make_unique<app::RenderTarget>(kWidth, kHeight);
        engine().Boot(0);
    }

    engine::Engine& engine() { return session->engine(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine().Step(kFrame);
    }
    app::FrameImage Render() {
        target_->Bind();
        renderer_->Render(engine());
        return target_->Read();
    }
    static engine::Camera& MainCamera() {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) throw std::runtime_error("the screen has no main camera");
        return *camera;
    }

    // Taps the button labelled `label` once it shows (within `seconds`).
    testing::AssertionResult Press(const std::string& label, float seconds = 2) {
        const auto step = [this] { Step(); };
        const std::optional<Vector2> at =
            app::WaitForLabelledButton(engine(), label, step, static_cast<int>(seconds / kFrame));
        if (!at) return testing::AssertionFailure() << "no \"" << label << "\" button showed";
        app::Tap(*at, app::BotFinger::kFingerId, step);
        return testing::AssertionSuccess();
    }
    testing::AssertionResult Shows(const std::string& label, float seconds) {
        const auto step = [this] { Step(); };
        if (app::WaitForLabelledButton(engine(), label, step, static_cast<int>(seconds / kFrame)))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "no \"" << label << "\" button showed";
    }
    // The image of the button the shown label `text` is on.
    const engine::Image& ButtonImage(const std::string& text) {
        for (const engine::TextLabel* label : engine().ComponentsOfType<engine::TextLabel>()) {
            if (label->text() != text || !label->isActiveAndEnabled()) continue;
            for (const engine::Transform* t = &label->transform(); t; t = t->parent())
                if (const auto* image = t->object().GetComponent<engine::Image>()) return *image;
        }
        throw std::runtime_error("no shown button says " + text);
    }

    // The button's colour shows at its rect: sampled inside its left and right ends, clear of the
    // label in the middle.
    static void ExpectButtonColour(const app::FrameImage& img, const engine::Image& button) {
        const engine::Rect r =
            testing_support::PixelsOf(*button.object().GetComponent<engine::RectTransform>());
        const engine::Color want = button.drawColor();
        ASSERT_GT(want.a, 0.95f) << button.object().name << " is not fully shown";
        for (float across : {0.07f, 0.93f})
            for (float up : {0.3f, 0.7f}) {
                const Vector2 p{r.x + r.width * across, r.y + r.height * up};
                const app::Rgba got = PixelAt(img, p);
                EXPECT_TRUE(testing_support::Near(got, want, 24))
                    << button.object().name << " at (" << p.x << ", " << p.y
                    << "): " << Describe(got);
            }
    }

    // The runner's shadow is darker than the road beside it: sampled on the ground just behind the
    // runner (between it and the camera, so its body hides none of it) and as far again aside.
    void ExpectShadowUnderTheRunner(const app::FrameImage& img) {
        const auto* shadow = game::Player::Instance()->object().GetComponent<engine::BlobShadow>();
        ASSERT_NE(shadow, nullptr) << "the runner has no shadow";
        Vector3 across, along;
        shadow->Axes(across, along);
        const Vector3 inside = shadow->groundPoint() - along * 0.3f;
        const Vector3 beside = inside + across.normalized() * 2.0f;
        const engine::Camera& camera = MainCamera();
        const float dark =
            testing_support::LumaAround(img, testing_support::PixelOf(camera, inside));
        const float ground =
            testing_support::LumaAround(img, testing_support::PixelOf(camera, beside));
        EXPECT_LT(dark, ground * 0.85f) << "shadow " << dark << ", ground beside it " << ground;
    }

    // Renders the frame with and without what `hide` switches off (then on again).
    template <class Toggle>
    testing_support::Difference Contribution(Toggle&& hide,
                                             std::optional<engine::Rect> within = std::nullopt) {
        const app::FrameImage with = Render();
        hide(false);
        const app::FrameImage without = Render();
        hide(true);
        return Compare(with, without, within);
    }

    // Into the race, as a player: Play tapped on the menu.
    void StartRace() {
        ASSERT_TRUE(Press("Play"));
        for (int i = 0; i < 120 && !game::PlayerController::Instance()->canMove; ++i) Step();
        ASSERT_TRUE(game::PlayerController::Instance()->canMove) << "Play did not start the race";
        // A finger held still, as a player's resting on the screen: the steering hint goes.
        engine::Input::Simulate().PointerDown(kSteeringFinger, {kWidth * 0.5f, kHeight * 0.3f});
        Step(30);
    }
    // From the race to the sell-or-keep screen: the runner put near the end of the track.
    void RunToTheEnding() {
        engine::Input::Simulate().PointerUp(kSteeringFinger, {kWidth * 0.5f, kHeight * 0.3f});
        game::PlayerController::Instance()->MoveTo(0.995, false);
        ASSERT_TRUE(Shows("Sell", 15));
    }

    app::SceneRenderer* renderer_ = nullptr;
    std::unique_ptr<app::RenderTarget> target_;
};

TEST_F(ScreenRenderTest, MenuShowsTheRunnerOnItsShadowAndThePlayButton) {
    ASSERT_TRUE(Shows("Play", 2));
    Step(30);  // the menu's panels settle
    const app::FrameImage img = Render();
    ExpectButtonColour(img, ButtonImage("Play"));
    ExpectShadowUnderTheRunner(img);

    game::Player& player = *game::Player::Instance();
    const std::optional<engine::Bounds> body = testing_support::DrawnBounds(player.object());
    ASSERT_TRUE(body);
    engine::Transform* art = player.transform().Find("Art");
    ASSERT_NE(art, nullptr);
    const auto shown = Contribution([&](bool on) { art->object().SetActive(on); },
                                    testing_support::PixelsOf(MainCamera(), *body));
    EXPECT_GT(shown.pixels, 2000) << "the runner barely shows";
}

TEST_F(ScreenRenderTest, RunAtTheLastDogStageShowsTheValueTagAboveTheDog) {
    StartRace();
    game::Player& player = *game::Player::Instance();
    game::EvolutionUnitManager::Instance().UpdateEvolutionUnit(1000000, engine::Color::green());
    player.SetObject(true);  // as a gate does after changing the value
    const int last = static_cast<int>(player.objectModelList.size()) - 1;
    ASSERT_EQ(last, 6) << "seven dog stages";
    Step(120);  // the stage swap and its slow motion
    ASSERT_EQ(player.currentObjectIndex, last);
    engine::SceneObject& dog = *player.objectModelList[last];
    ASSERT_NEAR(dog.transform().localScale().y, 1, 1e-3f) << "the dog is still growing in";

    const app::FrameImage img = Render();
    ExpectShadowUnderTheRunner(img);

    // What of the frame is the tag's, and what the dog's with the tag out of its way: so the
    // dog's whole outline counts, also where the tag covers it.
    engine::SceneObject& tag = game::EvolutionUnitTag::Instance().object();
    tag.SetActive(false);
    const app::FrameImage noTag = Render();
    dog.SetActive(false);
    const app::FrameImage neither = Render();
    dog.SetActive(true);
    tag.SetActive(true);
    const auto tagPixels = Compare(img, noTag), dogPixels = Compare(noTag, neither);
    EXPECT_GT(tagPixels.pixels, 1500) << "the value tag barely shows";
    ASSERT_GT(dogPixels.pixels, 1500) << "the dog barely shows";
    EXPECT_GE(tagPixels.box.yMin(), dogPixels.box.yMax())
        << "the tag comes down over the dog: its lowest pixel row is " << tagPixels.box.yMin()
        << ", the dog's top " << dogPixels.box.yMax();
}

TEST_F(ScreenRenderTest, SellOrKeepShowsItsKeepAndSellButtons) {
    StartRace();
    RunToTheEnding();
    ASSERT_TRUE(Shows("Keep", 1)) << "a first collectible is new: Keep, not Owned";
    Step(30);
    const app::FrameImage img = Render();
    ExpectButtonColour(img, ButtonImage("Keep"));
    ExpectButtonColour(img, ButtonImage("Sell"));
}

TEST_F(ScreenRenderTest, ShelterShowsItsPlacesAndTheKeptDog) {
    StartRace();
    RunToTheEnding();
    ASSERT_TRUE(Press("Keep", 3));
    ASSERT_TRUE(Press("Shelter", 10)) << "after Keep the menu comes back with its Shelter";
    std::vector<game::ShelterSpawnPoint*> places;
    for (int i = 0; i < 240; ++i) {
        Step();
        places.clear();
        bool unlocking = false;
        for (game::ShelterSpawnPoint* p : engine().ComponentsOfType<game::ShelterSpawnPoint>()) {
            if (!p->isActiveAndEnabled()) continue;
            places.push_back(p);
            unlocking = unlocking || p->isUnlocking();
        }
        if (!places.empty() && !unlocking && i > 60) break;
    }
    ASSERT_FALSE(places.empty()) << "the shelter did not show";
    const app::FrameImage img = Render();
    ExpectButtonColour(img, ButtonImage("Back"));

    // Each place's own drawing (its plinth), the models standing on them aside.
    const engine::Camera& camera = MainCamera();
    std::vector<engine::MeshRenderer*> plinths;
    int kept = 0;
    for (game::ShelterSpawnPoint* p : places) {
        const engine::SceneObject* model = p->model();
        kept += model ? 1 : 0;
        for (engine::MeshRenderer* r :
             p->object().GetComponentsInChildren<engine::MeshRenderer>()) {
            bool onModel = false;
            for (const engine::Transform* t = &r->transform(); t && model; t = t->parent())
                onModel = onModel || &t->object() == model;
            if (!onModel) plinths.push_back(r);
        }
    }
    EXPECT_EQ(kept, 1) << "the dog just kept stands in the shelter";
    ASSERT_FALSE(plinths.empty());
    const auto hide = [&](bool on) {
        for (engine::MeshRenderer* r : plinths) r->SetEnabled(on);
    };
    hide(false);
    const app::FrameImage without = Render();
    hide(true);
    for (const engine::MeshRenderer* r : plinths) {
        const std::optional<engine::Rect> at = testing_support::PixelsOf(camera, r->bounds());
        ASSERT_TRUE(at) << r->object().name << " is behind the camera";
        const auto drawn = Compare(img, without, at);
        EXPECT_GT(drawn.pixels, 40) << r->transform().parent()->object().name << "'s "
                                    << r->object().name << " is not drawn";
    }
}

}  // namespace
