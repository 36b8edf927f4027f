#include "game/ending/SkinData.h"

#include "game/framework/SaveData.h"
#include "game/levels/GameAnalytics.h"
#include "game/run/Player.h"

namespace game {

namespace {

bool LoadFlag(const std::string& key) {
    if (SaveData::Store().HasKey(key)) return SaveData::GetInt(key, 0) == 1;
    SaveData::SetInt(key, 0);
    return false;
}

}  // namespace

std::string_view SkinData::ThemeName(themeEnumerator theme) noexcept {
    switch (theme) {
        case themeEnumerator::DOG:
            return "DOG";
    }
    return {};
}

void SkinData::InitSave() {
    owned = false;
    owned = LoadFlag(save_StoreKey);
    hasInteracted = LoadFlag(HasInteractedKey());
    justUnlocked = LoadFlag(JustUnlockedKey());
}

bool SkinData::GetOwnerState() {
    if (SaveData::Store().HasKey(save_StoreKey)) {
        owned = SaveData::GetInt(save_StoreKey, 0) == 1;
        return owned;
    }
    SaveData::SetInt(save_StoreKey, 0);
    return owned;
}

void SkinData::SellByPlayerEvent() {
    if (hasInteracted) return;
    hasInteracted = true;
    SaveData::SetInt(HasInteractedKey(), 1);
    GameAnalytics::TrackDesignEvent(kSellEvent, 0);
}

void SkinData::KeepByPlayer() {
    owned = true;
    SaveData::SetInt(save_StoreKey, 1);
    if (!hasInteracted) {
        hasInteracted = true;
        SaveData::SetInt(HasInteractedKey(), 1);
        GameAnalytics::TrackDesignEvent(kKeepEvent, 1);
    }
    justUnlocked = true;
    SaveData::SetInt(JustUnlockedKey(), 1);
}

void SkinData::HasBeenUnlockedAnimated() {
    SaveData::SetInt(JustUnlockedKey(), 0);
}

void SkinData::UpdateObjectLink() {
    objectDataLink = &Player::Instance()->GetObjectData(startingUnit);
}

}  // namespace game
