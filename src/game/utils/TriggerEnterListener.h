// TriggerEnterListener: raises the designer-wired onEnter with the other collider when a
// collider enters this object's trigger, for objects carrying one of `tags` (any object when
// the list is empty). A wired operation taking an object receives the collider.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace game {

class TriggerEnterListener : public engine::Component {
public:
    engine::ActionList<engine::Collider*> onEnter;
    std::vector<std::string> tags;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
