// DataAccessor<T>: a plain value embedded in a component that reads and writes the data bank
// under a key written as text (`dataKey`). An accessor whose key is the name of a value asset
// of the same type shares that asset's value. Unlike an asset, reading a key that was never
// assigned fails.
#pragma once

#include <string>
#include <utility>

#include "game/framework/DataProvider.h"
#include "game/framework/DataTraits.h"
#include "game/framework/KeyedEvent.h"
#include "game/framework/OtherScriptableData.h"
#include "game/framework/ScriptableData.h"

namespace game {

template <class T = void>
class DataAccessor;

template <>
class DataAccessor<void> {
public:
    DataAccessor() = default;
    explicit DataAccessor(std::string key) : dataKey(std::move(key)) {}

    [[nodiscard]] DataKey Key() const { return DataKey(dataKey); }

    std::string dataKey;
};

template <class T>
class DataAccessor : public DataAccessor<> {
public:
    using DataAccessor<>::DataAccessor;

    // Throws engine::KeyNotFoundError when nothing was assigned under the key yet.
    [[nodiscard]] T Value() const { return DataProvider<T>::GetValue(Key()); }
    void SetValue(T v) const { DataProvider<T>::SetValue(Key(), std::move(v)); }
    [[nodiscard]] ValueChangeEvent<T> OnValueChange() const { return ValueChangeEvent<T>(Key()); }
    // True and the stored value; false and T's default when the key has none.
    bool TryGetValue(T& out) const {
        if (DataProvider<T>::TryGetValue(Key(), out)) return true;
        out = T{};
        return false;
    }
    // The text of Value (fails like Value).
    [[nodiscard]] std::string ToString() const { return data_traits::Box(Value()).ToString(); }
    operator T() const { return Value(); }
};

class IntDataAccessor : public DataAccessor<int> {
public:
    using DataAccessor<int>::DataAccessor;
};
class FloatDataAccessor : public DataAccessor<float> {
public:
    using DataAccessor<float>::DataAccessor;
};
class StringDataAccessor : public DataAccessor<NullableString> {
public:
    using DataAccessor<NullableString>::DataAccessor;
};
class BoolDataAccessor : public DataAccessor<bool> {
public:
    using DataAccessor<bool>::DataAccessor;
};
class Vector2DataAccessor : public DataAccessor<engine::Vector2> {
public:
    using DataAccessor<engine::Vector2>::DataAccessor;
};
class Vector3DataAccessor : public DataAccessor<engine::Vector3> {
public:
    using DataAccessor<engine::Vector3>::DataAccessor;
};
class QuaternionDataAccessor : public DataAccessor<engine::Quaternion> {
public:
    using DataAccessor<engine::Quaternion>::DataAccessor;
};
class TransformDataAccessor : public DataAccessor<TransformValue> {
public:
    using DataAccessor<TransformValue>::DataAccessor;
};

}  // namespace game
