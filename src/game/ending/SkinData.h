// SkinData: one collectible dog of the catalogue: its name and shown share, the inclusive range
// of run values it can be drawn for, its model and theme, and the three flags it keeps in the
// save store under its key: owned (the key itself), answered once (key + "_hasInteracted") and
// kept but not yet shown unlocking in the shelter (key + "_justUnlocked"). Flags are stored as 1
// and 0; anything but 1 reads false.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"  // Prefab.h needs it complete
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "game/run/ObjectData.h"

namespace game {

class SkinData : public engine::Asset {
public:
    enum class themeEnumerator { DOG = 0 };
    // Every theme, in value order, and its name (what the player's theme text receives).
    static constexpr std::array<themeEnumerator, 1> kThemes{themeEnumerator::DOG};
    [[nodiscard]] static std::string_view ThemeName(themeEnumerator theme) noexcept;

    // The sell answer's event name is the same for every collectible.
    static constexpr std::string_view kSellEvent = "SellSkinOnFirstView:save_Playerpref";
    static constexpr std::string_view kKeepEvent = "SellSkinOnFirstView";

    // --- Designer-set ---
    std::string skinName;
    std::string save_StoreKey;
    // Shown as "N% OF PEOPLE DISCOVERED THIS ITEM"; authored, not measured.
    int peopleOwningPercentage = 0;
    int startingUnit = 0;
    int endUnit = 0;
    // The collectible's model; its root carries a DogCollectingObject.
    engine::Ref<engine::Prefab> dataDogCollectingObject;
    // The dog stage startingUnit falls in; filled by UpdateObjectLink, read by nothing.
    engine::Ref<ObjectData> objectDataLink;
    themeEnumerator skinTheme = themeEnumerator::DOG;

    // --- Mirrors of the stored flags ---
    bool owned = false;
    bool hasInteracted = false;
    bool justUnlocked = false;

    // The keys of the answered and just-unlocked flags of the collectible stored under
    // `storeKey`, for readers of the save that have no SkinData at hand.
    [[nodiscard]] static std::string HasInteractedKeyOf(std::string_view storeKey) {
        return std::string(storeKey) + "_hasInteracted";
    }
    [[nodiscard]] static std::string JustUnlockedKeyOf(std::string_view storeKey) {
        return std::string(storeKey) + "_justUnlocked";
    }
    [[nodiscard]] std::string HasInteractedKey() const { return HasInteractedKeyOf(save_StoreKey); }
    [[nodiscard]] std::string JustUnlockedKey() const { return JustUnlockedKeyOf(save_StoreKey); }

    // Reads the three flags (owned, hasInteracted, justUnlocked), storing 0 under each key that
    // is absent.
    void InitSave();
    // Reads owned again from the store and returns it; an absent key is stored as 0 and leaves
    // owned as it was.
    bool GetOwnerState();
    [[nodiscard]] bool IsJustUnlocked() const noexcept { return justUnlocked; }
    // startingUnit <= unit <= endUnit.
    [[nodiscard]] bool CheckIfUnitMatchTimeline(int unit) const noexcept {
        return startingUnit <= unit && unit <= endUnit;
    }
    // The first answer only: marks it answered and sends the sell design event (value 0).
    // Ownership is left as it is.
    void SellByPlayerEvent();
    // Owned and just unlocked (again, when kept before); a first answer also marks it answered
    // and sends the keep design event (value 1).
    void KeepByPlayer();
    // Clears the just-unlocked flag, stored (0 under its key) and in memory together, once the
    // shelter has shown the unlocking: a shelter filled again in this process, before the
    // catalogue is read again, shows the model without replaying the unlock.
    void HasBeenUnlockedAnimated();
    // objectDataLink := the stage the scene's Player shows for startingUnit. Throws
    // NullReferenceError without a Player.
    void UpdateObjectLink();
};

}  // namespace game
