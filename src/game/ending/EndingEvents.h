// EndingEvents: the ending's milestones, announced where they happen, for whoever follows a run
// from outside the scene (the headless bot's log and screenshots, later analytics). Process-wide,
// like RunEvents: a listener added once hears every level; whoever adds one removes it again
// before it goes.
//
//   endingStarted     EndingManager::EndingTrigger started the walk to the ending point
//   dogDown           the carried dog's drop to the ground finished
//   payout            EndingGainManager::SetGain worked out the payout
//   collectibleDrawn  the collectible of this run was chosen for the unboxing stage
//   unboxing          EndingObject::TriggerAnimationUnboxing started the unboxing
//   shelterFilled     ShelterSystem put the collection on its places (when the shelter is shown)
//   shelterUnlocked   a place's unlock animation ended (its just-unlocked flag cleared)
//
// Announcing costs no allocation: payloads are small values handed by reference.
#pragma once

#include <string_view>

#include "engine/core/ActionList.h"

namespace game {

class EndingEvents {
public:
    EndingEvents() = delete;

    struct Payout {
        // The player's value at the end of the run.
        int value = 0;
        // The money-boost multiplier it was paid out with.
        float boost = 1;
        // value x boost, truncated toward zero (saturated to the int range).
        int amount = 0;
    };
    struct CollectibleDrawn {
        // The collectible's name and save key (valid during the call).
        std::string_view name;
        std::string_view key;
        // The values between which it can be drawn.
        int startingUnit = 0;
        int endUnit = 0;
    };

    struct ShelterFilled {
        // Places in the shelter, places given a collectible, owned collectibles shown (at once or
        // by an unlock animation), and those of them that play the unlock animation.
        int places = 0;
        int assigned = 0;
        int owned = 0;
        int unlocking = 0;
    };
    struct ShelterUnlocked {
        // The collectible's name and save key (valid during the call).
        std::string_view name;
        std::string_view key;
    };

    [[nodiscard]] static engine::ActionList<>& endingStarted();
    [[nodiscard]] static engine::ActionList<>& dogDown();
    [[nodiscard]] static engine::ActionList<const Payout&>& payout();
    [[nodiscard]] static engine::ActionList<const CollectibleDrawn&>& collectibleDrawn();
    [[nodiscard]] static engine::ActionList<>& unboxing();
    [[nodiscard]] static engine::ActionList<const ShelterFilled&>& shelterFilled();
    [[nodiscard]] static engine::ActionList<const ShelterUnlocked&>& shelterUnlocked();
};

}  // namespace game
