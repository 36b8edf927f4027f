// The remaining value kinds, with the same shape as the integer one: a bool, two- and
// three-float vectors, a rotation and a transform. The transform kind holds a reference to the
// scene object whose transform is meant (our transforms are parts of their objects); the game's
// own code uses none of these.
#pragma once

#include "engine/core/Component.h"  // SceneObject, complete
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/framework/ScriptableDataKind.h"

namespace game {

using TransformValue = engine::Ref<engine::SceneObject>;

class BoolScriptableData : public ScriptableDataKind<bool> {};
class Vector2ScriptableData : public ScriptableDataKind<engine::Vector2> {};
class Vector3ScriptableData : public ScriptableDataKind<engine::Vector3> {};
class QuaternionScriptableData : public ScriptableDataKind<engine::Quaternion> {};
class TransformScriptableData : public ScriptableDataKind<TransformValue> {};

}  // namespace game
