// Field and operation names are the C++ member names, so content reads like the code.
#include "game/presentation/PresentationTypes.h"

#include "game/presentation/ButtonAnimations.h"
#include "game/presentation/ButtonHolding.h"
#include "game/presentation/DataText.h"
#include "game/presentation/ImageRef.h"
#include "game/presentation/IntDataText.h"
#include "game/presentation/ItemUISetter.h"
#include "game/presentation/LinkTextWithDataBank.h"
#include "game/presentation/LinkTextWithStoredSetting.h"
#include "game/presentation/MyTimeManager.h"
#include "game/presentation/PanelBehaviour.h"
#include "game/presentation/PanelBehaviourBase.h"
#include "game/presentation/PauseScreen.h"
#include "game/presentation/PlayerSettings.h"
#include "game/presentation/PointerVisuals.h"
#include "game/presentation/SettingRow.h"
#include "game/presentation/SteerHint.h"
#include "game/presentation/TextRef.h"
#include "game/presentation/TextRefAssigner.h"
#include "game/presentation/TimeEffectCues.h"
#include "game/presentation/TutorialManager.h"
#include "game/presentation/TutorialPhases.h"
#include "game/presentation/TutorialTriggerExample.h"
#include "game/presentation/UI_MoveTween.h"

namespace game {

namespace {

// What a component would miss at its creation is reported when content loads instead, at the
// component, with its file and line.
void CheckPanel(const engine::ContentObject& object, const engine::ContentFields& fields,
                engine::DecodeContext& ctx) {
    // The Canvas is asked of every panel, whatever its fields say; the CanvasGroup below only when
    // the panel fades.
    if (!object.HasComponent("", "Canvas")) ctx.Error("a panel needs a Canvas on its object");
    bool useFade = false;
    // Reads the field straight from content, since the check gets the fields and not a built
    // panel. With nothing written to it, useFade stays false and no CanvasGroup is asked for.
    fields.Decode("useFade", useFade, ctx);
    if (useFade && !object.HasComponent("", "CanvasGroup"))
        ctx.Error("a panel with useFade needs a CanvasGroup on its object");
}

// Either flag alone is enough to demand the Image: onScrollRect true with
// blockRaycastingAfterClick false on an object without one is an error, while with both false the
// object is not looked at. Both locals start false, so a flag that Decode doesn't write asks for
// nothing.
void CheckButton(const engine::ContentObject& object, const engine::ContentFields& fields,
                 engine::DecodeContext& ctx) {
    bool onScrollRect = false, blockRaycastingAfterClick = false;
    fields.Decode("onScrollRect", onScrollRect, ctx);
    fields.Decode("blockRaycastingAfterClick", blockRaycastingAfterClick, ctx);
    if ((onScrollRect || blockRaycastingAfterClick) && !object.HasComponent("", "Image"))
        ctx.Error(
            "a button with onScrollRect or blockRaycastingAfterClick needs an Image on its "
            "object");
}

// Decodes target only for the answer Decode returns; the reference itself is dropped. A false
// answer is taken as no target, and then the mover's own object must have a RectTransform. With a
// target the && stops early and the object's components don't matter.
void CheckMover(const engine::ContentObject& object, const engine::ContentFields& fields,
                engine::DecodeContext& ctx) {
    engine::Ref<engine::RectTransform> target;
    if (!fields.Decode("target", target, ctx) && !object.HasComponent("", "RectTransform"))
        ctx.Error("a mover without a target needs a RectTransform on its object");
}

void RegisterPanels(engine::TypeRegistry& r) {
    // The base carries the operations, so a Ref<PanelBehaviour> names any panel and wiring
    // reaches every kind through it.
    r.AddComponent<PanelBehaviour>("PanelBehaviour")
        .Operation("Open", &PanelBehaviour::Open)
        .Operation("Close", &PanelBehaviour::Close);
    using P = PanelBehaviourBase;
    // The string "useFade" is the key CheckPanel decodes, so a rename has to be made in both
    // places; otherwise the check reads a field that content no longer has.
    r.AddComponent<P>("PanelBehaviourBase")
        .Base<PanelBehaviour>()
        .Field("useAnim", &P::useAnim)
        .Field("useFade", &P::useFade)
        .Field("fadeSpeed", &P::fadeSpeed)
        .Field("anim", &P::anim)
        .Field("openTrigger", &P::openTrigger)
        .Field("closeTrigger", &P::closeTrigger)
        .Field("enabledOnCreate", &P::enabledOnCreate)
        .CheckOnObject(&CheckPanel);
}

void RegisterButtons(engine::TypeRegistry& r) {
    r.AddEnum<ScaleWay>("ScaleWay",
                        {{"Decrease", ScaleWay::Decrease}, {"Increase", ScaleWay::Increase}});
    using A = ButtonAnimations;
    r.AddAsset<A>("ButtonAnimations")
        .Field("animStrength", &A::animStrength)
        .Field("inputAnim", &A::inputAnim)
        .Field("downAnimDuration", &A::downAnimDuration)
        .Field("scaleWay", &A::scaleWay)
        .Field("downEaseType", &A::downEaseType)
        .Field("upAnimDuration", &A::upAnimDuration)
        .Field("upEaseType", &A::upEaseType)
        .Field("loopAnim", &A::loopAnim)
        .Field("loopCurve", &A::loopCurve)
        .Field("duration", &A::duration)
        .Field("interval", &A::interval);
    using B = ButtonHolding;
    // CheckButton reads onScrollRect and blockRaycastingAfterClick by these same strings, so the
    // spellings must match. No field here is marked Required, so content may leave any of them
    // out.
    r.AddComponent<B>("ButtonHolding")
        .Field("data", &B::data)
        .Field("onDownEvent", &B::onDownEvent)
        .Field("onUpEvent", &B::onUpEvent)
        .Field("onClickEvent", &B::onClickEvent)
        .Field("overrideAnimTarget", &B::overrideAnimTarget)
        .Field("animTarget", &B::animTarget)
        .Field("onScrollRect", &B::onScrollRect)
        .Field("blockRaycastingAfterClick", &B::blockRaycastingAfterClick)
        .Field("blockingDelay", &B::blockingDelay)
        .CheckOnObject(&CheckButton);
}

void RegisterMovers(engine::TypeRegistry& r) {
    using M = UI_MoveTween;
    // target has no Required mark because leaving it out is allowed: CheckMover then wants a
    // RectTransform on the mover's own object instead.
    r.AddComponent<M>("UI_MoveTween")
        .Field("target", &M::target)
        .Field("pointA_offset", &M::pointA_offset)
        .Field("pointB_offset", &M::pointB_offset)
        .Field("easeType", &M::easeType)
        .Field("speedBased", &M::speedBased)
        .Field("duration", &M::duration)
        .Field("delay", &M::delay)
        .Field("isLooped", &M::isLooped)
        .CheckOnObject(&CheckMover);
}

// The bound labels write the label on their own object.
void CheckLabelOnObject(const engine::ContentObject& object, const engine::ContentFields&,
                        engine::DecodeContext& ctx) {
    // Tests the object alone, which is why the fields parameter has no name. Four component types
    // share this check, so the message has to fit all of them.
    if (!object.HasComponent("", "TextLabel"))
        ctx.Error("this component writes the TextLabel on its object, and there is none");
}

void RegisterBoundTexts(engine::TypeRegistry& r) {
    r.AddEnum<DataMode>("DataMode", {{"Bank", DataMode::Bank}, {"Accessor", DataMode::Accessor}});
    using I = IntDataText;
    r.AddComponent<I>("IntDataText")
        .Field("mode", &I::mode)
        .Field("data", &I::data)
        .Field("accessor", &I::accessor)
        .Field("animate", &I::animate)
        .Field("animateDuration", &I::animateDuration)
        .Field("offset", &I::offset)
        .Field("onValueChanged", &I::onValueChanged)
        .Operation("SetData", &I::SetData)
        .CheckOnObject(&CheckLabelOnObject);

    using S = ItemUISetter;
    // Required marks the field just before it in the chain: itemData and valueText must be set,
    // while principalUISetter and iconRect may be left out. A new field therefore goes after the
    // mark, not between it and its field. CheckLabelOnObject is not used here, as the label comes
    // through valueText.
    r.AddComponent<S>("ItemUISetter")
        .Field("principalUISetter", &S::principalUISetter)
        .Field("itemData", &S::itemData)
        .Required()
        .Field("iconRect", &S::iconRect)
        .Field("valueText", &S::valueText)
        .Required()
        .Operation("UpdateUI", &S::UpdateUI);

    using L = LinkTextWithDataBank;
    // The name carries its owner because LinkTextWithStoredSetting nests an enum called Type as
    // well; registered as plain Type, the two would share one name.
    r.AddEnum<L::Type>(
        "LinkTextWithDataBank.Type",
        {{"Float", L::Type::Float}, {"Int", L::Type::Int}, {"String", L::Type::String}});
    r.AddComponent<L>("LinkTextWithDataBank")
        .Field("type", &L::type)
        .Field("before", &L::before)
        .Field("floatData", &L::floatData)
        .Field("intData", &L::intData)
        .Field("stringData", &L::stringData)
        .Field("after", &L::after)
        .CheckOnObject(&CheckLabelOnObject);

    using T = LinkTextWithStoredSetting;
    r.AddEnum<T::Type>(
        "LinkTextWithStoredSetting.Type",
        {{"Int", T::Type::Int}, {"Float", T::Type::Float}, {"String", T::Type::String}});
    r.AddComponent<T>("LinkTextWithStoredSetting")
        .Field("type", &T::type)
        .Field("before", &T::before)
        .Field("storedSettingName", &T::storedSettingName)
        .Field("after", &T::after)
        .Field("updateInUpdate", &T::updateInUpdate)
        .CheckOnObject(&CheckLabelOnObject);

    // The label and image are scene objects, which assets can't name: code fills them.
    r.AddAsset<TextRef>("TextRef");
    r.AddAsset<ImageRef>("ImageRef");
    // Its OnCreate writes through textRef without testing it, hence Required. The label it stores
    // comes from its own object, hence the same check as the bound texts.
    r.AddComponent<TextRefAssigner>("TextRefAssigner")
        .Field("textRef", &TextRefAssigner::textRef)
        .Required()
        .CheckOnObject(&CheckLabelOnObject);
}

void RegisterTimeEffects(engine::TypeRegistry& r) {
    using T = MyTimeManager;
    // Lists the operations content can wire. SlowMotionInOut is not among them; TimeEffectCues
    // calls it from code.
    r.AddComponent<T>("MyTimeManager")
        .Field("slowmo", &T::slowmo)
        .Field("fixedTimestep", &T::fixedTimestep)
        .Operation("SlowMotionOut", &T::SlowMotionOut)
        .Operation("SlowMotionIn", &T::SlowMotionIn)
        .Operation("FreezeFrame", &T::FreezeFrame);
    using C = TimeEffectCues;
    // stages carries no Required: without a table OnStageChanged returns early, and the freeze on
    // a hit still works. There are no operations, since RunEvents drive the component.
    r.AddComponent<C>("TimeEffectCues")
        .Field("stages", &C::stages)
        .Field("stageTimeScale", &C::stageTimeScale)
        .Field("stageHold", &C::stageHold)
        .Field("stageEaseIn", &C::stageEaseIn)
        .Field("stageEaseOut", &C::stageEaseOut)
        .Field("hitTimeScale", &C::hitTimeScale)
        .Field("hitDuration", &C::hitDuration);
}

void RegisterTutorial(engine::TypeRegistry& r) {
    // Registered ahead of SteerHint, whose phase field holds one of these values.
    r.AddEnum<TutorialPhases>("TutorialPhases", {{"SWIPE_UP", TutorialPhases::SWIPE_UP},
                                                 {"SWIPE_RIGHT", TutorialPhases::SWIPE_RIGHT},
                                                 {"TAP_TAP", TutorialPhases::TAP_TAP},
                                                 {"HOLD", TutorialPhases::HOLD},
                                                 {"HOLD_OR_TAP", TutorialPhases::HOLD_OR_TAP}});
    using M = TutorialManager;
    // All six references are Required because TutorialManager uses them without null tests, three
    // of them already in OnCreate. SimpleMessage goes through a lambda that leaves out the delay
    // argument, so wiring passes two values and the delay takes its default; the + turns the
    // lambda into a plain function pointer.
    r.AddComponent<M>("TutorialManager")
        .Field("gesturesAnimator", &M::gesturesAnimator)
        .Required()
        .Field("customMessageAnimator", &M::customMessageAnimator)
        .Required()
        .Field("gesturesText", &M::gesturesText)
        .Required()
        .Field("messageText", &M::messageText)
        .Required()
        .Field("gesturesGroup", &M::gesturesGroup)
        .Required()
        .Field("customMessageParentBG", &M::customMessageParentBG)
        .Required()
        .Operation(
            "SimpleMessage",
            +[](M& m, bool show, std::string message) { m.SimpleMessage(show, message); });
    r.AddComponent<TutorialTriggerExample>("TutorialTriggerExample")
        .Field("check", &TutorialTriggerExample::check)
        .Operation("OKAY", &TutorialTriggerExample::OKAY);
    using S = SteerHint;
    // Show dereferences levelID, so it must be set; pointerVisuals is tested before use and may
    // stay empty. Show and Hide are operations so that scene wiring can call them, such as at the
    // start and end of a race.
    r.AddComponent<S>("SteerHint")
        .Field("levelID", &S::levelID)
        .Required()
        .Field("steeredKey", &S::steeredKey)
        .Field("phase", &S::phase)
        .Field("text", &S::text)
        .Field("fadeTime", &S::fadeTime)
        .Field("pointerVisuals", &S::pointerVisuals)
        .Field("slideWidth", &S::slideWidth)
        .Operation("Show", &S::Show)
        .Operation("Hide", &S::Hide);
}

void RegisterPointerVisuals(engine::TypeRegistry& r) {
    r.AddComponent<HandUI>("HandUI")
        .Field("openedHand", &HandUI::openedHand)
        .Field("closedHand", &HandUI::closedHand)
        .Field("offSet", &HandUI::offSet);
    r.AddComponent<CursorFollow>("CursorFollow").Field("rt", &CursorFollow::rt).Required();
    using L = LocalTrail;
    r.AddComponent<L>("LocalTrail")
        .Field("objToFollow", &L::objToFollow)
        .Required()
        .Field("distIncrement", &L::distIncrement)
        .Field("limitTrailLength", &L::limitTrailLength)
        .Field("maxPositions", &L::maxPositions)
        .Field("reducingSpeed", &L::reducingSpeed)
        .Field("emitting", &L::emitting);
    using T = MouseTrailController;
    r.AddComponent<T>("MouseTrailController")
        .Field("distFromCam", &T::distFromCam)
        .Field("localTrail", &T::localTrail)
        .Required()
        .Field("objectToMove", &T::objectToMove)
        .Required()
        .Field("swipeColor", &T::swipeColor)
        .Field("fadeColor", &T::fadeColor);
}

void CheckPauseScreen(const engine::ContentObject& object, const engine::ContentFields&,
                      engine::DecodeContext& ctx) {
    if (!object.HasComponent("", "Canvas"))
        ctx.Error("the pause screen shows the Canvas on its object, and there is none");
}

void RegisterSettingsAndPause(engine::TypeRegistry& r) {
    using Setting = PlayerSettings::Setting;
    // The setting field of SettingRow below holds one of these, so a setting added to
    // PlayerSettings needs a pair here before a row can name it.
    r.AddEnum<Setting>("PlayerSettings.Setting",
                       {{"SteeringSensitivity", Setting::SteeringSensitivity},
                        {"Volume", Setting::Volume},
                        {"Haptics", Setting::Haptics},
                        {"ReducedMotion", Setting::ReducedMotion},
                        {"FrameRateCap", Setting::FrameRateCap}});
    // Has neither fields nor operations; registering it lets a scene place it by name.
    r.AddComponent<PlayerSettingsApplier>("PlayerSettingsApplier");
    using S = SettingRow;
    // SettingRow::Show can't do without valueText, so content has to set it. A row that leaves out
    // setting keeps the member's default, SteeringSensitivity.
    r.AddComponent<S>("SettingRow")
        .Field("setting", &S::setting)
        .Field("valueText", &S::valueText)
        .Required()
        .Operation("Decrease", &S::Decrease)
        .Operation("Increase", &S::Increase)
        .Operation("Toggle", &S::Toggle);
    r.AddComponent<PauseScreen>("PauseScreen")
        .Operation("Pause", &PauseScreen::Pause)
        .Operation("Resume", &PauseScreen::Resume)
        .CheckOnObject(&CheckPauseScreen);
}

}  // namespace

// The one function here that is visible outside; the groups it calls sit in an unnamed namespace.
// A new component, asset or enum belongs in one of them, since a type reaches the registry only
// through these calls. The panel base and the enums registered here are used by types listed after
// them in their own group, so keep that order when moving a registration.
void RegisterPresentationTypes(engine::TypeRegistry& registry) {
    RegisterPanels(registry);
    RegisterButtons(registry);
    RegisterMovers(registry);
    RegisterBoundTexts(registry);
    RegisterTimeEffects(registry);
    RegisterTutorial(registry);
    RegisterPointerVisuals(registry);
    RegisterSettingsAndPause(registry);
}

}  // namespace game
