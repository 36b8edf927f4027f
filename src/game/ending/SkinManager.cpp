/*
 * Ties a run to one collectible: creation loads the catalogue and picks the theme, SetFinalSkin
 * draws by theme and run value, and the answer methods act on what was drawn. SetFinalSkin must
 * therefore have drawn an entry before IsSkinAlreadyOwned, SkinSellButton or SetSkinCollected is
 * called, since they dereference finalSkinData.
 */
#include "game/ending/SkinManager.h"

#include <string>

#include "engine/core/Random.h"
#include "game/ending/EndingEvents.h"

namespace game {

void SkinManager::OnCreate() {
    mySkinDataBank->InitDataBank();
    thematicLenght = static_cast<int>(SkinData::kThemes.size());
    SetPlayerThematic(
        SkinData::kThemes[static_cast<size_t>(engine::Random::Range(0, thematicLenght))]);
}

void SkinManager::SetPlayerThematic(SkinData::themeEnumerator thematic) {
    playerThematic = thematic;
    playerCurrentThematic->SetValue(std::string(SkinData::ThemeName(thematic)));
}

void SkinManager::SetFinalSkin() {
    finalSkinData = mySkinDataBank->ChooseSkinData(playerThematic, playerCalendarYear->Value());
    // A draw that finds nothing has already replaced the previous collectible with an empty
    // reference, and nothing is announced.
    if (!finalSkinData) return;
    EndingEvents::collectibleDrawn().Invoke({.name = finalSkinData->skinName,
                                             .key = finalSkinData->save_StoreKey,
                                             .startingUnit = finalSkinData->startingUnit,
                                             .endUnit = finalSkinData->endUnit});
}

bool SkinManager::IsSkinAlreadyOwned() {
    return finalSkinData->GetOwnerState();
}

void SkinManager::SkinSellButton() {
    finalSkinData->SellByPlayerEvent();
}

void SkinManager::SetSkinCollected() {
    finalSkinData->KeepByPlayer();
}

}  // namespace game
