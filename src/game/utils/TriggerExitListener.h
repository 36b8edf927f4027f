// TriggerExitListener: raises the designer-wired onExit with the other collider when a
// collider leaves this object's trigger, for objects carrying one of `tags` (any object when
// the list is empty). A wired operation taking an object receives the collider.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace game {

class TriggerExitListener : public engine::Component {
public:
    engine::ActionList<engine::Collider*> onExit;
    std::vector<std::string> tags;

    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
