// SkinManager: the scene's keeper of the collectible catalogue. At creation it reads every
// collectible's flags from the save store and picks the player's theme; the ending asks it to
// draw the run's collectible, and the sell-or-keep screen records the answer through it.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/ending/SkinData.h"
#include "game/ending/SkinDataBank.h"
#include "game/ending/ThematicData.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/Singleton.h"
#include "game/framework/StringScriptableData.h"

namespace game {

class SkinManager : public Singleton<SkinManager> {
public:
    engine::Ref<SkinDataBank> mySkinDataBank;
    // The value that selects the collectible, in the units of the collectibles' ranges (the
    // player's run value).
    engine::Ref<IntScriptableData> playerCalendarYear;
    // Receives the theme's name.
    engine::Ref<StringScriptableData> playerCurrentThematic;
    SkinData::themeEnumerator playerThematic = SkinData::themeEnumerator::DOG;
    int thematicLenght = 0;
    // The run's collectible; empty until the first SetFinalSkin.
    engine::Ref<SkinData> finalSkinData;
    std::vector<engine::Ref<ThematicData>> thematicDatasList;

    // The catalogue's flags from the store, then a theme drawn uniformly among all themes.
    // Missing references throw NullReferenceError (the rest of the creation is then skipped).
    void OnCreate() override;

    void SetPlayerThematic(SkinData::themeEnumerator thematic);
    // Draws the run's collectible for the player's theme and playerCalendarYear's value, and
    // announces it (EndingEvents::collectibleDrawn) when there is one.
    void SetFinalSkin();
    [[nodiscard]] engine::Ref<SkinData> GetFinalSkinData() const { return finalSkinData; }
    // Whether the run's collectible is owned (read again from the store). Throws
    // NullReferenceError before a draw.
    bool IsSkinAlreadyOwned();
    // The sell and keep answers on the run's collectible, for designer wiring.
    void SkinSellButton();
    void SetSkinCollected();
};

}  // namespace game
