// FloatScriptableData: a shared 32-bit float value.
#pragma once

#include "game/framework/ScriptableDataKind.h"

namespace game {

using FloatPreprocessor = DataPreprocessor<float>;
using FloatInitialisation = DataInitialisation<float>;

class FloatScriptableData : public ScriptableDataKind<float> {
public:
    void Add(float i) { SetValue(Value() + i); }
    void Multiply(float m) { SetValue(Value() * m); }
    // The integer is converted to float first.
    void Multiply(int m) { SetValue(Value() * static_cast<float>(m)); }
};

}  // namespace game
