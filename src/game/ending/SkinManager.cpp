#include "game/ending/SkinManager.h"

#include <string>

#include "engine/core/Random.h"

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
