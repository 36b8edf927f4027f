// What the data bank's setting algorithm needs to know about a value type T: its default, its
// equality, whether it is a reference that can be empty, and how it is boxed.
//
// Value types: 32-bit int, float, bool, Vector2, Vector3, Quaternion. Reference types: text, held
// as std::optional<std::string> (nullopt is the empty text reference, distinct from ""), object
// references held as engine::Ref<...>, and BoxedValue itself (the object kind).
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/framework/BoxedValue.h"

namespace game {

// The text kind of the data bank: an empty reference (nullopt) or a text.
using NullableString = std::optional<std::string>;

namespace data_traits {

template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<engine::Ref<U>> : std::true_type {};

// True for the kinds whose value can be an empty reference.
template <class T>
inline constexpr bool kIsReference =
    std::is_same_v<T, NullableString> || std::is_same_v<T, BoxedValue> || IsRef<T>::value;

template <class T>
bool IsEmptyReference(const T& v) {
    if constexpr (std::is_same_v<T, NullableString>)
        return !v.has_value();
    else if constexpr (std::is_same_v<T, BoxedValue>)
        return v.IsNull();
    else if constexpr (IsRef<T>::value)
        return !v;
    else
        return false;
}

// Float equality of the value type itself: exact, with NaN equal to NaN (and 0 equal to -0).
inline bool FloatEquals(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

template <class T>
bool Equals(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, float>)
        return FloatEquals(a, b);
    else if constexpr (std::is_same_v<T, engine::Vector2>)
        return FloatEquals(a.x, b.x) && FloatEquals(a.y, b.y);
    else if constexpr (std::is_same_v<T, engine::Vector3>)
        return FloatEquals(a.x, b.x) && FloatEquals(a.y, b.y) && FloatEquals(a.z, b.z);
    else if constexpr (std::is_same_v<T, engine::Quaternion>)
        return FloatEquals(a.x, b.x) && FloatEquals(a.y, b.y) && FloatEquals(a.z, b.z) &&
               FloatEquals(a.w, b.w);
    else if constexpr (IsRef<T>::value)
        return a.get() == b.get();
    else
        return a == b;
}

// An enumeration boxes as its integer value, the form the save store keeps it in.
template <class T>
BoxedValue Box(const T& v) {
    if constexpr (std::is_same_v<T, BoxedValue>)
        return v;
    else if constexpr (std::is_enum_v<T>)
        return BoxedValue(static_cast<int>(v));
    else
        return BoxedValue(v);
}

}  // namespace data_traits
}  // namespace game
