// DataCollectible: a pickup on the track. Every touch flashes the screen and runs its actions;
// it never touches the value, and hiding it after a touch is left to those actions.
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

class DataCollectible : public engine::Component {
public:
    enum class CollectibleType { DATA = 0, VIRUS = 1 };

    CollectibleType myType = CollectibleType::DATA;
    engine::Color hitColor = engine::Color::white();
    engine::ActionList<> onTriggered;

    // A contact by an object tagged "Player": a 0.4 s flash of hitColor, onTriggered, then
    // RunEvents::pickupTaken. A type other than DATA or VIRUS throws ArgumentOutOfRangeError
    // after the flash and the actions, and is not announced.
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
