// The shipped game's menu laid out on phone screens from 720 x 1280 to 1440 x 3200, with and
// without a notch and a home bar: the Play button stays on the screen, the top HUD (level label
// and money counter) inside the safe area at the same distance from its top, and the money
// counter clear of the Play button.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/render/Viewport.h"
#include "app/session/SessionFixture.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace {

struct Phone {
    int w, h;
    app::SafeAreaCuts notch;  // what a phone of that size might cut
};

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 0.01f;
    return inner.xMin() >= outer.xMin() - kSlack && inner.yMin() >= outer.yMin() - kSlack &&
           inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

std::string Show(const engine::Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

class PhoneLayout : public testing_support::SessionTest {};

TEST_F(PhoneLayout, TheMenusPlayButtonAndTheHudFitEveryPhoneAndItsSafeArea) {
    session = app::GameSession::Load(PUPLINE_CONTENT_DIR);
    ASSERT_TRUE(session && session->OpenSave("", "test"));
    engine::Engine& e = session->engine();
    engine::Screen::SetSize(540, 960);
    e.Boot(0);
    for (int i = 0; i < 60; ++i) e.Step(1.0f / 60);  // the menu has opened
    auto rectOf = [&](const char* path) -> const engine::RectTransform& {
        engine::SceneObject* o = e.Find(path);
        if (!o || !o->GetComponent<engine::RectTransform>())
            throw std::runtime_error(std::string("no RectTransform at ") + path);
        return *o->GetComponent<engine::RectTransform>();
    };
    const auto& play = rectOf("MenuPanel/PlayButton");
    const auto& money = rectOf("Hud/SafeArea/MoneyCounter");
    const auto& level = rectOf("Hud/SafeArea/LevelText");

    const Phone phones[] = {
        {720, 1280, {60, 40}},
        {1080, 1920, {80, 50}},
        {1080, 2400, {130, 70}},
        {1440, 3200, {170, 90}},
    };
    for (const Phone& p : phones) {
        float gapToSafeTop[2] = {};
        for (const bool cut : {false, true}) {
            SCOPED_TRACE(std::to_string(p.w) + " x " + std::to_string(p.h) +
                         (cut ? " with a notch and a home bar" : ""));
            const app::SafeAreaCuts cuts = cut ? p.notch : app::SafeAreaCuts{};
            engine::Screen::SetSize(p.w, p.h);
            engine::Screen::SetSafeArea(app::SafeAreaFor(p.w, p.h, cuts));
            e.Step(1.0f / 60);
            const engine::Rect screen{0, 0, static_cast<float>(p.w), static_cast<float>(p.h)};
            const engine::Rect safe = engine::Screen::safeArea();
            const engine::Rect playRect = play.screenRect(), moneyRect = money.screenRect();
            EXPECT_TRUE(Inside(playRect, screen)) << "Play at " << Show(playRect);
            EXPECT_TRUE(Inside(playRect, safe)) << "Play at " << Show(playRect);
            EXPECT_TRUE(Inside(moneyRect, safe)) << "money at " << Show(moneyRect);
            EXPECT_TRUE(Inside(level.screenRect(), safe))
                << "level at " << Show(level.screenRect());
            EXPECT_FALSE(moneyRect.Overlaps(playRect))
                << "money at " << Show(moneyRect) << ", Play at " << Show(playRect);
            gapToSafeTop[cut] = safe.yMax() - moneyRect.yMax();
        }
        EXPECT_NEAR(gapToSafeTop[0], gapToSafeTop[1], 0.01f)
            << p.w << " x " << p.h << ": the money counter hangs from the safe area's top";
    }
}

}  // namespace
