// CollisionEnterListener: raises the designer-wired onEnter with the collision record when
// something collides with this object, for objects carrying one of `tags` (any object when the
// list is empty). The record is for code listeners; wired operations get their fixed argument.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/physics/Collision.h"

namespace game {

class CollisionEnterListener : public engine::Component {
public:
    engine::ActionList<const engine::Collision&> onEnter;
    std::vector<std::string> tags;

    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
