// UpgradeButton: the menu's button of one upgrade: its title, icon, level ("Lv.N") and price,
// the unlocked look when the money covers the price and the locked one otherwise; a press buys
// one level. It is shown only from level number `minLevelForDisplay` on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/MoneyManager.h"
#include "game/economy/UpgradeData.h"
#include "game/framework/TextDataLink.h"

namespace game {

class UpgradeButton : public engine::Component {
public:
    // The button is used when this is less than the current level number + 1.
    int minLevelForDisplay = 0;
    engine::Ref<UpgradeData> myUpgradeData;
    // The two looks of the images in visualButtonsList. Our renderer draws images by colour, so
    // each look is a sprite and a colour.
    std::string unlockButtonSprite;
    std::string lockedButtonSprite;
    engine::Color unlockButtonColor = engine::Color::white();
    engine::Color lockedButtonColor{0.55f, 0.55f, 0.55f, 1};
    std::vector<engine::Ref<engine::Image>> visualButtonsList;
    // The button's own object, hidden when the button is not used. Keep it below the object of
    // this component (not that object itself): a hidden component gets no first-active step, and
    // that step is where a button hidden too early comes back.
    engine::Ref<engine::SceneObject> buttonObject;
    engine::Ref<engine::TextLabel> upgrade_textTitleRef;
    engine::Ref<engine::TextLabel> upgrade_textLevelRef;
    engine::Ref<engine::Image> upgrade_ImageIcon;
    // Shows the price; linked to the upgrade's price asset at set-up.
    engine::Ref<TextDataLink> textDataLink_MoneyCost;
    // Raised after a press bought a level (not for a refused one).
    engine::ActionList<> onBought;

    // Set-up (listening to the money, linking the price, the first look) or hiding.
    void OnCreate() override;
    // Set-up or hiding again, once every component of the scene is created: money and the level
    // number may load after this button.
    void OnStart() override;
    void OnDestroy() override;

    void UpdateVisual();
    void OnMoneyChangeListener(float value);
    // Buys one level (when the money covers it), then refreshes.
    void ToggleBuy();

    // Whether the button shows and the look it shows now (what a player sees).
    [[nodiscard]] bool Displayed() const;
    [[nodiscard]] bool ShowsUnlocked() const { return showsUnlocked_; }

private:
    // minLevelForDisplay < level number + 1, without the + 1 overflowing.
    [[nodiscard]] bool ShouldDisplay() const;
    void SetUp();
    void Hide();
    void StopListening();

    bool showsUnlocked_ = false;
    bool setUp_ = false;
    // The button object was hidden here (not by its author), so a late set-up shows it again.
    bool hidden_ = false;
    engine::Listening<float> spent_;
    engine::Listening<float> added_;
    engine::Listening<float> addedWithoutBonus_;
};

}  // namespace game
