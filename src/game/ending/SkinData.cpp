/*
 * Keeps a collectible's three flags in step between memory and the save store. InitSave fills the
 * mirrors, the two answer methods and HasBeenUnlockedAnimated write both sides, and GetOwnerState
 * refreshes owned alone. hasInteracted gates the design events, so only the first answer sends
 * one.
 */
#include "game/ending/SkinData.h"

#include "game/framework/SaveData.h"
#include "game/levels/Pondrel.h"
#include "game/run/Player.h"

namespace game {

namespace {

// A stored flag as it reads; an absent one is stored as false and `absent` is returned.
bool LoadFlag(const std::string& key, bool absent) {
    if (SaveData::Store().HasKey(key)) return SaveData::GetBool(key, false);
    SaveData::SetBool(key, false);
    return absent;
}

}  // namespace

std::string_view SkinData::ThemeName(themeEnumerator theme) noexcept {
    switch (theme) {
        case themeEnumerator::DOG:
            return "DOG";
    }
    // Reached for a value outside the enumerators; the caller gets an empty view.
    return {};
}

void SkinData::InitSave() {
    owned = false;
    owned = LoadFlag(save_StoreKey, false);
    hasInteracted = LoadFlag(HasInteractedKey(), false);
    justUnlocked = LoadFlag(JustUnlockedKey(), false);
}

bool SkinData::GetOwnerState() {
    return owned = LoadFlag(save_StoreKey, owned);
}

void SkinData::SellByPlayerEvent() {
    // The gate is shared with KeepByPlayer: whichever answer comes first sends its event and
    // silences the other's.
    if (hasInteracted) return;
    hasInteracted = true;
    SaveData::SetBool(HasInteractedKey(), true);
    Pondrel::Instance().TrackDesignEvent(kSellEvent, 0);
}

void SkinData::KeepByPlayer() {
    owned = true;
    SaveData::SetBool(save_StoreKey, true);
    if (!hasInteracted) {
        hasInteracted = true;
        SaveData::SetBool(HasInteractedKey(), true);
        Pondrel::Instance().TrackDesignEvent(kKeepEvent, 1);
    }
    justUnlocked = true;
    SaveData::SetBool(JustUnlockedKey(), true);
}

void SkinData::HasBeenUnlockedAnimated() {
    SaveData::SetBool(JustUnlockedKey(), false);
    justUnlocked = false;
}

void SkinData::UpdateObjectLink() {
    objectDataLink = &Player::Instance()->GetObjectData(startingUnit);
}

}  // namespace game
