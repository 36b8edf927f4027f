// Data-bank value assets. ScriptableData<> is any value asset (what raw listeners and text
// links hold); ScriptableData<T> is a value asset of type T. The value does not live in the
// asset but in DataProvider<T> under the asset's Key, so every asset, accessor and listener
// naming the key shares it.
//
// Loading: when the asset is first loaded (engine::Asset::OnLoaded, also run by Blackboard at
// start-up through Load), it subscribes its raw mirror to its typed change event, registers its
// preprocessors under its key and assigns its initial value, if it has an initialisation. The
// mirror copies every typed change, boxed, into DataProvider<BoxedValue>, which notifies the
// asset's OnRawValueChange subscribers.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "game/framework/BoxedValue.h"
#include "game/framework/DataInitialisation.h"
#include "game/framework/DataPreprocessor.h"
#include "game/framework/DataProvider.h"
#include "game/framework/EventProvider.h"
#include "game/framework/KeyedEvent.h"
#include "game/framework/Preprocessors.h"
#include "game/framework/ReferenceBase.h"

namespace game {

template <class T>
using ValueChangeEvent = KeyedEvent<EventProvider<T>, const T&>;
using RawValueChangeEvent = KeyedEvent<EventProvider<BoxedValue>, const BoxedValue&>;

template <class T = void>
class ScriptableData;

// Any value asset, whatever its value type.
template <>
class ScriptableData<void> : public ReferenceBase {
public:
    std::string Description;           // editor note
    bool AllowChangesInDrawer = true;  // editor only

    // Handlers taking the value boxed, under Key in EventProvider<BoxedValue>.
    [[nodiscard]] virtual RawValueChangeEvent OnRawValueChange() const {
        return RawValueChangeEvent(Key());
    }
    // Registers the asset's preprocessors, then assigns its initial value if it has one.
    virtual void Load() = 0;
    // Moves the asset's preprocessors to the end of its key's list, each once, in its order.
    virtual void LoadPreprocessors() = 0;
    // The current typed value, boxed (null for an empty reference).
    [[nodiscard]] virtual BoxedValue RawValue() const = 0;
    // True and the boxed value when the key holds a value.
    virtual bool TryGetRawValue(BoxedValue& out) const = 0;
    [[nodiscard]] virtual std::type_index GetValueType() const = 0;
    // The text of RawValue.
    [[nodiscard]] virtual std::string ToString() const { return RawValue().ToString(); }
};

template <class T>
class ScriptableData : public ScriptableData<> {
public:
    using ValueType = T;
    using PreprocessorList = std::vector<engine::Ref<DataPreprocessor<T>>>;

    // The value under Key; T's default when nothing is stored yet. Never fails.
    [[nodiscard]] virtual T Value() const {
        T v{};
        DataProvider<T>::TryGetValue(Key(), v);
        return v;
    }
    // DataProvider<T>::SetValue(Key, v): preprocess, drop no-change and empty assignments, store,
    // notify.
    virtual void SetValue(T v) { DataProvider<T>::SetValue(Key(), std::move(v)); }
    [[nodiscard]] virtual ValueChangeEvent<T> OnValueChange() const {
        return ValueChangeEvent<T>(Key());
    }
    // True and the stored value; false and T's default when the key has none.
    virtual bool TryGetValue(T& out) const {
        if (DataProvider<T>::TryGetValue(Key(), out)) return true;
        out = T{};
        return false;
    }
    // The asset's own preprocessors and initialisation; the kinds return their designer fields.
    [[nodiscard]] virtual PreprocessorList Preprocessors() const { return {}; }
    [[nodiscard]] virtual std::shared_ptr<DataInitialisation<T>> Initialisation() const {
        return nullptr;
    }
    // The asset is enabled (first loaded): subscribe the raw mirror, then Load.
    virtual void OnEnable() {
        OnValueChange().Subscribe(this, &ScriptableData::MirrorRawValue);
        Load();
    }

    void OnLoaded() override { OnEnable(); }

    void Load() override {
        LoadPreprocessors();
        if (auto init = Initialisation()) SetValue(init->GetInitialValue());
    }
    void LoadPreprocessors() override {
        const DataKey key = Key();
        const PreprocessorList list = Preprocessors();
        for (const auto& p : list)
            if (p) game::Preprocessors<T>::RemovePreprocessor(key, *p);
        for (const auto& p : list)
            if (p) game::Preprocessors<T>::AddPreprocessor(key, *p);
    }
    [[nodiscard]] BoxedValue RawValue() const override { return data_traits::Box(Value()); }
    bool TryGetRawValue(BoxedValue& out) const override {
        T v{};
        if (!DataProvider<T>::TryGetValue(Key(), v)) return false;
        out = data_traits::Box(v);
        return true;
    }
    [[nodiscard]] std::type_index GetValueType() const override { return typeid(T); }

private:
    void MirrorRawValue(const T& v) {
        DataProvider<BoxedValue>::SetValue(Key(), data_traits::Box(v));
    }
};

}  // namespace game
