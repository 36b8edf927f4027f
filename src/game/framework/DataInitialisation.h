// DataInitialisation<T>: where a value asset's initial value comes from when it loads.
// SerialisedDataInitialisation<T> returns the authored m_initialValue; the Default* kinds are the
// ones value assets are authored with.
#pragma once

#include "engine/core/Component.h"  // SceneObject, complete
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/framework/DataTraits.h"

namespace game {

template <class T>
class DataInitialisation {
public:
    // Lets an owner that holds only a DataInitialisation<T> pointer destroy the concrete kind
    // correctly.
    virtual ~DataInitialisation() = default;
    virtual T GetInitialValue() const = 0;
};

// Hands out a copy on each call, so whoever receives the value can change it without altering the
// authored one.
template <class T>
class SerialisedDataInitialisation : public DataInitialisation<T> {
public:
    // Has to be spelled out because the constructor below suppresses the implicit one; the decoder
    // makes an empty object first and fills its fields afterwards.
    SerialisedDataInitialisation() = default;
    explicit SerialisedDataInitialisation(T initialValue)
        : m_initialValue(std::move(initialValue)) {}
    T GetInitialValue() const override { return m_initialValue; }

    // Value-initialised, so before decoding an int is 0 and a text is nullopt, which the data bank
    // treats as an empty reference and not as "". Public because the type registry binds it by
    // member pointer.
    T m_initialValue{};
};

// A class of its own rather than an alias; the using line brings in the constructor that takes a
// value.
class DefaultIntInitialisation : public SerialisedDataInitialisation<int> {
public:
    using SerialisedDataInitialisation::SerialisedDataInitialisation;
};
class DefaultFloatInitialisation : public SerialisedDataInitialisation<float> {
public:
    using SerialisedDataInitialisation::SerialisedDataInitialisation;
};
class DefaultStringInitialisation : public SerialisedDataInitialisation<NullableString> {
public:
    using SerialisedDataInitialisation::SerialisedDataInitialisation;
};
class DefaultBoolInitialisation : public SerialisedDataInitialisation<bool> {
public:
    using SerialisedDataInitialisation::SerialisedDataInitialisation;
};
class DefaultVector2Initialisation : public SerialisedDataInitialisation<engine::Vector2> {
public:
    using SerialisedDataInitialisation::SerialisedDataInitialisation;
};
class DefaultVector3Initialisation : public SerialisedDataInitialisation<engine::Vector3> {
public:
    using SerialisedDataInitialisation::SerialisedDataInitialisation;
};
class DefaultQuaternionInitialisation : public SerialisedDataInitialisation<engine::Quaternion> {
public:
    using SerialisedDataInitialisation::SerialisedDataInitialisation;
};
// A transform value starts as an empty reference.
class DefaultTransformInitialisation : public DataInitialisation<engine::Ref<engine::SceneObject>> {
public:
    // There is no m_initialValue here, so this kind has nothing to author and is registered apart
    // from the others.
    engine::Ref<engine::SceneObject> GetInitialValue() const override { return {}; }
};

}  // namespace game
