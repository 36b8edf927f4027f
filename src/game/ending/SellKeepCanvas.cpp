/*
 * Reveals the drawn collectible piece by piece and passes the player's answer on to it. OnCreate
 * hides everything, StartUnboxing fills the texts and starts DelayAnim1, and that routine calls
 * the Display methods between waits. Each of those goes through PopIn with a tween handle of its
 * own, so elements animate independently. The collectible is not stored here: every use asks
 * SkinManager again through DrawnCollectible, which throws when nothing was drawn.
 */
#include "game/ending/SellKeepCanvas.h"

#include <string>

#include "engine/tween/Tweens.h"
#include "game/ending/SkinData.h"
#include "game/ending/SkinManager.h"
#include "game/levels/EventHandler.h"
#include "game/levels/LevelLoader.h"

namespace game {

namespace {
constexpr float kTextPopSeconds = 0.6f;
constexpr float kButtonPopSeconds = 0.9f;
}  // namespace

void SellKeepCanvas::OnCreate() {
    fakeOwnedButton->SetActive(false);
    sellButton->SetActive(false);
    keepButton->SetActive(false);
    fakePeopleText->object().SetActive(false);
    nameText->object().SetActive(false);
}

SkinData& SellKeepCanvas::DrawnCollectible() {
    return engine::Require(SkinManager::Instance().GetFinalSkinData().get(),
                           "SkinManager.finalSkinData: no collectible has been drawn yet "
                           "(EndingObject.Toggle draws it, before SellKeepCanvas.StartUnboxing)");
}

void SellKeepCanvas::StartUnboxing() {
    // Fetched before anything is changed, so a missing draw throws with the texts untouched and no
    // reveal started.
    const SkinData& drawn = DrawnCollectible();
    fakePeopleText->SetText(std::to_string(drawn.peopleOwningPercentage) + kPeopleSuffix);
    nameText->SetText(drawn.skinName);
    StartRoutine(DelayAnim1());
}

engine::Routine SellKeepCanvas::DelayAnim1() {
    DisplayNameText();
    co_await engine::WaitSeconds(0.4f);
    // Ownership is asked for when this step runs, 0.4 s into the reveal, not when StartUnboxing is
    // called.
    if (SkinManager::Instance().IsSkinAlreadyOwned())
        DisplayFakeOwnedButton();
    else
        DisplayKeepButton();
    co_await engine::WaitSeconds(0.2f);
    DisplaySellButton();
    co_await engine::WaitSeconds(0.2f);
    DisplayFakePeopleText();
}

void SellKeepCanvas::PopIn(engine::SceneObject& element, engine::TweenHandle& popIn, float duration,
                           engine::Ease ease) {
    element.SetActive(true);
    // The old tween must end before the scale is reset, or it would go on writing its own values
    // over the new pop-in.
    popIn.Kill();
    element.transform().SetLocalScale(engine::Vector3::zero());
    popIn = engine::Tweens::Scale(element.transform(), 1.0f, duration).SetEase(ease);
}

void SellKeepCanvas::DisplayNameText() {
    PopIn(nameText->object(), namePop_, kTextPopSeconds, engine::Ease::OutBack);
}

void SellKeepCanvas::DisplayFakePeopleText() {
    PopIn(fakePeopleText->object(), peoplePop_, kTextPopSeconds, engine::Ease::OutBack);
}

void SellKeepCanvas::DisplayKeepButton() {
    PopIn(*keepButton, keepPop_, kButtonPopSeconds, engine::Ease::OutElastic);
}

void SellKeepCanvas::DisplaySellButton() {
    PopIn(*sellButton, sellPop_, kButtonPopSeconds, engine::Ease::OutElastic);
}

void SellKeepCanvas::DisplayFakeOwnedButton() {
    PopIn(*fakeOwnedButton, ownedPop_, kButtonPopSeconds, engine::Ease::OutElastic);
}

void SellKeepCanvas::SellItemChoice() {
    DrawnCollectible().SellByPlayerEvent();
}

void SellKeepCanvas::KeepItemChoice() {
    // Both buttons go first, so neither can be pressed again once the answer is being recorded and
    // the level moved on.
    sellButton->SetActive(false);
    keepButton->SetActive(false);
    DrawnCollectible().KeepByPlayer();
    LevelLoader::Instance()->NextLevel();
    EventHandler::Instance().Event_LevelCompleted();
}

}  // namespace game
