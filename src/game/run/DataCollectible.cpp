/*
 * Answers a player contact in a fixed order: screen flash, wired actions, type check, then the
 * pickup event. It keeps no record of earlier touches.
 */
#include "game/run/DataCollectible.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/physics/Collider.h"
#include "game/presentation/HitFXCanvas.h"
#include "game/run/Player.h"
#include "game/run/RunEvents.h"

namespace game {

namespace {
constexpr float kFlashSeconds = 0.4f;
}

void DataCollectible::OnTriggerEnter(engine::Collider& other) {
    if (!other.object().CompareTag(kPlayerTag)) return;
    HitFXCanvas::Instance().TemporaryHit(hitColor, kFlashSeconds);
    onTriggered.Invoke();
    switch (myType) {
        // Both types are treated alike; the switch only stops a value outside the enum from being
        // announced.
        case CollectibleType::DATA:
        case CollectibleType::VIRUS:
            break;
        default:
            throw engine::ArgumentOutOfRangeError(
                "DataCollectible.myType: " + std::to_string(static_cast<int>(myType)) +
                " is not a type (DATA or VIRUS)");
    }
    // The position is read after the actions have run, so an action that moves the pickup changes
    // the lateral reported.
    const RunEvents::PickupTaken taken{myType, Player::RunnerLateral(transform().position())};
    RunEvents::pickupTaken().Invoke(taken);
}

}  // namespace game
