// A menu as designers author it: a fading panel holding a Play button with a shared animation
// asset, whose click closes the menu and opens the next panel through a panel reference, and a
// looping hint arrow, all loaded through the content loader and played with touches.
#include <gtest/gtest.h>

#include <string>

#include "ContentProblems.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/Operation.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIEventSystem.h"
#include "game/DataBankFixture.h"
#include "game/GameTypes.h"
#include "game/presentation/ButtonAnimations.h"
#include "game/presentation/ButtonHolding.h"
#include "game/presentation/PanelBehaviourBase.h"
#include "game/presentation/UI_MoveTween.h"

namespace {

using namespace game;

// Scene flow stand-in: opens whichever panel it is given.
struct PanelSwitch : engine::Component {
    // Must be set before OpenNext runs, which uses it without a check. The scene fills it from a
    // reference by id.
    engine::Ref<PanelBehaviour> next;
    void OpenNext() { next->Open(); }
};

// Both statics are initialised on the first call, so the types are registered once and every test
// shares the same registry. The registry is declared first because the registering lambda uses it.
engine::TypeRegistry& Registry() {
    static engine::TypeRegistry registry;
    static bool once = [] {
        engine::RegisterEngineTypes(registry);
        RegisterGameTypes(registry);
        // These names are the ones the scene text uses for the component, its field and the click
        // operation, so they must change together.
        registry.AddComponent<PanelSwitch>("PanelSwitch")
            .Field("next", &PanelSwitch::next)
            .Operation("OpenNext", &PanelSwitch::OpenNext);
        return true;
    }();
    (void)once;
    return registry;
}

// With Decrease, a strength of 1.25 shrinks the pressed button to 1 / 1.25 = 0.8 of its size.
const char* kAssets = R"({"assets": [
  {"type": "ButtonAnimations", "name": "MenuButton", "fields": {
    "animStrength": 1.25, "scaleWay": "Decrease", "downAnimDuration": 0.05,
    "downEaseType": "OutBack", "upEaseType": "Linear", "loopAnim": false,
    "loopCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}}
]})";

// Objects refer to each other by component id, and a reference may point forward: Play names
// "flow" and Flow comes last. GamePanel leaves out enabledOnCreate, so its canvas starts disabled,
// while the menu's starts enabled but at alpha 0.
const char* kScene = R"({"scene": "Menu", "objects": [
  {"name": "MenuPanel", "components": [
    {"type": "Canvas"},
    {"type": "CanvasGroup"},
    {"type": "PanelBehaviourBase", "id": "menu",
     "fields": {"useFade": true, "fadeSpeed": 0.25, "enabledOnCreate": true}}],
   "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [400, 200]}},
      {"type": "Image"},
      {"type": "ButtonHolding", "fields": {
        "data": {"asset": "MenuButton"},
        "onClickEvent": [{"target": {"ref": "menu"}, "op": "Close"},
                         {"target": {"ref": "flow"}, "op": "OpenNext"}]}}]},
    {"name": "Hint", "components": [
      {"type": "RectTransform"},
      {"type": "UI_MoveTween", "fields": {
        "pointA_offset": [0, 300], "pointB_offset": [0, 360], "easeType": "InOutQuad",
        "duration": 0.5, "delay": 0.25}}]}]},
  {"name": "GamePanel", "components": [
    {"type": "Canvas", "fields": {"sortingOrder": 1}},
    {"type": "CanvasGroup"},
    {"type": "PanelBehaviourBase", "id": "game", "fields": {"useFade": true}}]},
  {"name": "Flow", "components": [
    {"type": "PanelSwitch", "id": "flow", "fields": {"next": {"ref": "game"}}}]}
]})";

class PresentationContentTest : public testing_support::DataBankTest {
protected:
    engine::InputState& input = engine.AddSystem<engine::InputState>();
    // Takes the input system, so it must be declared after it; members are initialised in
    // declaration order. The same holds for the loader and its library.
    engine::UIEventSystem& events = engine.AddSystem<engine::UIEventSystem>(engine, input);
    engine::AssetLibrary library;
    // Logging is off because the tests read the problems back as text, and one of them causes
    // problems on purpose.
    engine::ContentLoader loader{Registry(), library, {.logProblems = false}};
};

TEST_F(PresentationContentTest, AuthoredMenuOpensAndItsPlayButtonHandsOverToTheNextPanel) {
    // Both files go into one call because the menu's button refers to an asset defined in the
    // other.
    ASSERT_TRUE(loader.Load({{"assets.json", kAssets}, {"menu.json", kScene}}))
        << testing_support::AllProblems(loader);
    auto* animations = library.Find<ButtonAnimations>("MenuButton");
    ASSERT_NE(animations, nullptr);
    EXPECT_EQ(animations->scaleWay, ScaleWay::Decrease);
    EXPECT_EQ(animations->downEaseType, engine::Ease::OutBack);
    EXPECT_EQ(animations->loopCurve.keys.size(), 2u);

    engine.SetBuildList({*loader.FindScene("Menu")});
    // Index 0 is the one scene in the build list just set.
    engine.LoadSceneNow(0);
    engine::SceneObject& menuObject = *engine.Find("MenuPanel");
    auto& menu = *menuObject.GetComponent<PanelBehaviourBase>();
    auto& game = *engine.Find("GamePanel")->GetComponent<PanelBehaviourBase>();
    auto& play = *engine.Find("MenuPanel/Play")->GetComponent<ButtonHolding>();
    auto& hint = *engine.Find("MenuPanel/Hint")->GetComponent<engine::RectTransform>();
    EXPECT_TRUE(menu.canvas->enabled());
    EXPECT_EQ(menu.canvasGroup->alpha(), 0);
    EXPECT_FALSE(game.canvas->enabled());
    // The mover holds the hint at its first offset during the 0.25 s delay.
    EXPECT_EQ(hint.anchoredPosition(), (engine::Vector2{0, 300}));

    // Scene wiring opens the menu through the panel's registered operation.
    const engine::OperationInfo* open = Registry().TypeOf(menu)->FindOperation("Open");
    ASSERT_NE(open, nullptr);
    open->call(menu, engine::ArgValue{});
    // Twenty frames are a third of a second at 60 a second: enough for the 0.25 fade to finish and
    // for the hint to get past its delay.
    Step(20);
    EXPECT_EQ(menu.canvasGroup->alpha(), 1);
    EXPECT_GT(hint.anchoredPosition().y, 300) << "the hint moves";

    // Lies inside the 400 by 200 Play button, so the press reaches it.
    const engine::Vector2 onPlay{270, 480};
    input.PointerDown(1, onPlay);
    // Six frames are 0.1 s, twice the 0.05 s press animation, so the overshoot of OutBack has
    // settled before the scale is read.
    Step(6);
    EXPECT_NEAR(play.transform().localScale().x, 1 / 1.25f, 1e-4f);
    input.PointerUp(1, onPlay);
    Step();
    // The release runs both click entries, so the next panel's canvas is already on while the menu
    // is still fading.
    EXPECT_TRUE(game.canvas->enabled());
    Step(3);
    EXPECT_LT(menu.canvasGroup->alpha(), 1);
    EXPECT_TRUE(menu.canvas->enabled()) << "until its fade ends";
    // With the release frame and the three after it this makes 21 frames, past the menu's 0.25
    // fade. Its canvas goes off only at the end, since disabling it sooner would cut the fade
    // short.
    Step(17);
    EXPECT_FALSE(menu.canvas->enabled());
    EXPECT_EQ(menu.canvasGroup->alpha(), 0);
    EXPECT_EQ(game.canvasGroup->alpha(), 1);
    EXPECT_NEAR(play.transform().localScale().x, 1, 1e-4f);
    // The game panel has no image of its own, so a hit here could only come from the menu's
    // button.
    EXPECT_EQ(events.Raycast(onPlay), nullptr) << "the hidden menu takes no presses";
}

TEST_F(PresentationContentTest, WrongValuesAndMissingPartsAreReportedAtLoad) {
    // Each faulty component breaks one rule. Panel has a CanvasGroup but no Canvas, and Faded has
    // the reverse, so the two requirements are reported separately. All three files go into one
    // load, which must collect the problems of each and not stop at the first.
    EXPECT_FALSE(loader.Load({{"values.json", R"({"scene": "Values", "objects": [
      {"name": "Arrow", "components": [
        {"type": "RectTransform", "id": "rect"},
        {"type": "UI_MoveTween", "fields": {"easeType": "Wobbly"}}]},
      {"name": "Flow", "components": [
        {"type": "PanelSwitch", "fields": {"next": {"ref": "rect"}}}]}]})"},
                              {"parts.json", R"({"scene": "Parts", "objects": [
      {"name": "Button", "components": [
        {"type": "ButtonHolding", "fields": {"blockRaycastingAfterClick": true}},
        {"type": "UI_MoveTween"}]},
      {"name": "Panel", "components": [
        {"type": "CanvasGroup"},
        {"type": "PanelBehaviourBase", "fields": {"useFade": true}}]},
      {"name": "Faded", "components": [
        {"type": "Canvas"},
        {"type": "PanelBehaviourBase", "fields": {"useFade": true}}]}]})"},
                              {"assets.json", R"({"assets": [
      {"type": "ButtonAnimations", "name": "Odd", "fields": {"scaleWay": "Sideways"}}]})"}}));
    const std::string all = testing_support::AllProblems(loader);
    // The number after each file name is the line within that raw string, counted from its opening
    // brace: "Wobbly" is on the fourth line of values.json. Reflowing the text above changes these
    // numbers. The messages are searched for one by one, so their order is free.
    for (const char* expected :
         {"assets.json:2: Odd: ButtonAnimations.scaleWay: unknown ScaleWay value \"Sideways\"",
          "values.json:4: Arrow: UI_MoveTween.easeType: unknown Ease value \"Wobbly\"",
          "values.json:6: Flow: PanelSwitch.next: component RectTransform 'rect' is not a "
          "PanelBehaviour",
          "parts.json:3: Button: ButtonHolding: a button with onScrollRect or "
          "blockRaycastingAfterClick needs an Image on its object",
          "parts.json:4: Button: UI_MoveTween: a mover without a target needs a RectTransform",
          "parts.json:7: Panel: PanelBehaviourBase: a panel needs a Canvas on its object",
          "parts.json:10: Faded: PanelBehaviourBase: a panel with useFade needs a CanvasGroup"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
}

// Authored the way the game's menus are, nothing is missing.
TEST_F(PresentationContentTest, PartsOnTheirObjectsPassTheLoadChecks) {
    // The counterpart of the faulty parts: the panel does not fade and so needs no CanvasGroup,
    // the button has its Image, and the mover has no RectTransform of its own but names a target,
    // which is declared after it.
    EXPECT_TRUE(loader.Load({{"ok.json", R"({"scene": "Ok", "objects": [
      {"name": "Panel", "components": [
        {"type": "Canvas"}, {"type": "PanelBehaviourBase"}],
       "children": [
        {"name": "Button", "components": [
          {"type": "RectTransform"}, {"type": "Image"},
          {"type": "ButtonHolding", "fields": {"onScrollRect": true}}]},
        {"name": "Mover", "components": [
          {"type": "UI_MoveTween", "fields": {"target": {"ref": "rect"}}}]},
        {"name": "Moved", "components": [{"type": "RectTransform", "id": "rect"}]}]}]})"}}))
        << testing_support::AllProblems(loader);
}

}  // namespace
