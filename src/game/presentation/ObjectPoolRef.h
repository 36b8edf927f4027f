// ObjectPoolRef: a data asset pointing at a scene object pool, so components and prefabs reach
// the pool without a scene reference. An ObjectPoolRefSetter on the pool's object fills it.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Errors.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"

namespace game {

class ObjectPoolRef : public engine::Asset {
public:
    // Empty until an ObjectPoolRefSetter is created, and again once its pool is destroyed.
    engine::Ref<engine::ObjectPool> objectPool;

    // The pool; throws NullReferenceError naming this asset when there is none.
    engine::ObjectPool& Pool() const {
        if (engine::ObjectPool* pool = objectPool.get()) return *pool;
        throw engine::NullReferenceError("ObjectPoolRef '" + name +
                                         "' has no pool: put an ObjectPoolRefSetter on it");
    }
};

}  // namespace game
