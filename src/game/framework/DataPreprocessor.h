// DataPreprocessor<T>: turns a value about to be stored under a key into the value actually
// stored (a clamp, a rounding...). Preprocessors are data assets, authored and listed on value
// assets; the game's code defines no kind of its own.
#pragma once

#include "engine/core/Asset.h"

namespace game {

template <class T>
class DataPreprocessor : public engine::Asset {
public:
    // The value to store instead of newValue.
    virtual T OnValueChange(const T& newValue) = 0;
};

}  // namespace game
