/*
 * Publishes the object pool beside this component through a shared asset at creation.
 */
#include "game/presentation/ObjectPoolRefSetter.h"

#include "engine/core/Ref.h"

namespace game {

void ObjectPoolRefSetter::OnCreate() {
    engine::Require(objectPoolRef.get(), "ObjectPoolRefSetter.objectPoolRef").objectPool =
        GetComponent<engine::ObjectPool>();
}

}  // namespace game
