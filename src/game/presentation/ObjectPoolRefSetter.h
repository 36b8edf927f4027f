// ObjectPoolRefSetter: points its ObjectPoolRef at the object pool on its own object when
// created.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "game/presentation/ObjectPoolRef.h"

namespace game {

class ObjectPoolRefSetter : public engine::Component {
public:
    engine::Ref<ObjectPoolRef> objectPoolRef;

    // objectPoolRef.objectPool := the pool on this object (empty when it has none). Throws
    // NullReferenceError without an objectPoolRef.
    void OnCreate() override;
};

}  // namespace game
