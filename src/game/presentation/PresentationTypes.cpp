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
#include "game/presentation/PanelBehaviour.h"
#include "game/presentation/PanelBehaviourBase.h"
#include "game/presentation/TextRef.h"
#include "game/presentation/TextRefAssigner.h"
#include "game/presentation/UI_MoveTween.h"

namespace game {

namespace {

// What a component would miss at its creation is reported when content loads instead, at the
// component, with its file and line.
void CheckPanel(const engine::ContentObject& object, const engine::ContentFields& fields,
                engine::DecodeContext& ctx) {
    if (!object.HasComponent("", "Canvas")) ctx.Error("a panel needs a Canvas on its object");
    bool useFade = false;
    fields.Decode("useFade", useFade, ctx);
    if (useFade && !object.HasComponent("", "CanvasGroup"))
        ctx.Error("a panel with useFade needs a CanvasGroup on its object");
}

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
    r.AddComponent<S>("ItemUISetter")
        .Field("principalUISetter", &S::principalUISetter)
        .Field("itemData", &S::itemData)
        .Required()
        .Field("iconRect", &S::iconRect)
        .Field("valueText", &S::valueText)
        .Required()
        .Operation("UpdateUI", &S::UpdateUI);

    using L = LinkTextWithDataBank;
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
    r.AddComponent<TextRefAssigner>("TextRefAssigner")
        .Field("textRef", &TextRefAssigner::textRef)
        .Required()
        .CheckOnObject(&CheckLabelOnObject);
}

}  // namespace

void RegisterPresentationTypes(engine::TypeRegistry& registry) {
    RegisterPanels(registry);
    RegisterButtons(registry);
    RegisterMovers(registry);
    RegisterBoundTexts(registry);
}

}  // namespace game
