#include "game/economy/UpgradeButton.h"

#include "game/levels/LevelLoader.h"

namespace game {

void UpgradeButton::OnCreate() {
    if (ShouldDisplay())
        SetUp();
    else
        Hide();
}

// At creation the money may not be loaded yet (the manager loads it when it first runs) nor the
// level number published (the level loader may be created after this button); both are by now.
void UpgradeButton::OnStart() {
    if (!ShouldDisplay()) {
        if (!hidden_) Hide();
        return;
    }
    if (setUp_) {
        UpdateVisual();
        return;
    }
    if (hidden_) {
        buttonObject->SetActive(true);
        hidden_ = false;
    }
    SetUp();
}

void UpgradeButton::OnDestroy() {
    StopListening();
}

bool UpgradeButton::ShouldDisplay() const {
    return minLevelForDisplay <= LevelLoader::Instance()->GetLevelNumber();
}

void UpgradeButton::SetUp() {
    MoneyManager& money = MoneyManager::Instance();
    spent_.Listen(money.onMoneySpent, [this](float v) { OnMoneyChangeListener(v); });
    added_.Listen(money.onMoneyAdded, [this](float v) { OnMoneyChangeListener(v); });
    addedWithoutBonus_.Listen(money.onMoneyAddedWithoutBonus,
                              [this](float v) { OnMoneyChangeListener(v); });
    setUp_ = true;
    UpgradeData& upgrade = *myUpgradeData;
    upgrade.Init();
    textDataLink_MoneyCost->Set(upgrade.upgradeMoneyCostFloatData);
    UpdateVisual();
}

void UpgradeButton::Hide() {
    StopListening();
    setUp_ = false;
    myUpgradeData->Init();
    buttonObject->SetActive(false);
    hidden_ = true;
}

void UpgradeButton::StopListening() {
    spent_.Stop();
    added_.Stop();
    addedWithoutBonus_.Stop();
}

void UpgradeButton::UpdateVisual() {
    const UpgradeData& upgrade = *myUpgradeData;
    // Assigned into the labels' own text and set only when changed: a refresh on every money
    // change allocates nothing once the button has shown its texts.
    upgrade_textTitleRef->AssignText(upgrade.upgrade_visualName);
    if (upgrade_ImageIcon->sprite() != upgrade.upgrade_iconSprite)
        upgrade_ImageIcon->SetSprite(upgrade.upgrade_iconSprite);
    upgrade_textLevelRef->AssignText(upgrade.GetLevelTextDisplay());
    showsUnlocked_ = MoneyManager::Instance().HasMoney(upgrade.upgradeMoneyCostFloatData->Value());
    const std::string& sprite = showsUnlocked_ ? unlockButtonSprite : lockedButtonSprite;
    const engine::Color color = showsUnlocked_ ? unlockButtonColor : lockedButtonColor;
    for (const engine::Ref<engine::Image>& image : visualButtonsList) {
        if (image->sprite() != sprite) image->SetSprite(sprite);
        image->SetColor(color);
    }
}

void UpgradeButton::OnMoneyChangeListener(float /*value*/) {
    UpdateVisual();
}

void UpgradeButton::ToggleBuy() {
    const bool bought = myUpgradeData->Buy();
    UpdateVisual();
    if (bought) onBought.Invoke();
}

bool UpgradeButton::Displayed() const {
    const engine::SceneObject* shown = buttonObject.get();
    return setUp_ && shown && shown->activeInHierarchy();
}

}  // namespace game
