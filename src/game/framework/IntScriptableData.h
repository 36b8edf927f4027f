// IntScriptableData: a shared 32-bit integer value (the player's value, for one). Add and
// Multiply wrap around on overflow, like 32-bit machine arithmetic.
#pragma once

#include "engine/math/Math.h"
#include "game/framework/ScriptableDataKind.h"

namespace game {

static_assert(sizeof(int) == 4, "the data bank's integers are 32-bit");

using IntPreprocessor = DataPreprocessor<int>;
using IntInitialisation = DataInitialisation<int>;

class IntScriptableData : public ScriptableDataKind<int> {
public:
    // Value = Value + i (one assignment: Add(0) notifies nobody).
    void Add(int i) { SetValue(engine::Mathf::WrapAdd(Value(), i)); }
    // Value = Value * m.
    void Multiply(int m) { SetValue(engine::Mathf::WrapMultiply(Value(), m)); }
};

}  // namespace game
