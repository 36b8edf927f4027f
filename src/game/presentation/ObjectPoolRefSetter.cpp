#include "game/presentation/ObjectPoolRefSetter.h"

#include "engine/core/Errors.h"

namespace game {

void ObjectPoolRefSetter::OnCreate() {
    if (!objectPoolRef)
        throw engine::NullReferenceError("ObjectPoolRefSetter.objectPoolRef is not set");
    objectPoolRef->objectPool = GetComponent<engine::ObjectPool>();
}

}  // namespace game
