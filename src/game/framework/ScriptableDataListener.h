// Data listeners: components that run designer-wired action lists with a value asset's value
// whenever it changes, while they are enabled.
//
// ScriptableDataListener<T, D> (D the value asset kind) subscribes to m_data when enabled (an
// empty m_data subscribes to nothing) and, with raiseWhenEnabled, raises once with the current
// value if the key has one. SetData moves it to another asset (raising with raiseOnSet). It
// unsubscribes when disabled or destroyed. Each kind turns a raise into its action lists.
#pragma once

#include <string>

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/framework/FloatScriptableData.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/OtherScriptableData.h"
#include "game/framework/StringScriptableData.h"
#include "game/framework/Subscription.h"

namespace game {

template <class T, class D>
class ScriptableDataListener : public engine::Component {
public:
    engine::Ref<D> m_data;
    bool raiseWhenEnabled = false;
    bool raiseOnSet = false;

    // Leaves the old asset, listens to `data` from now on (enabled or not) and, with raiseOnSet,
    // raises with its value if it has one.
    void SetData(engine::Ref<D> data) {
        subscription_.Stop();
        m_data = data;
        if (!Listen()) return;
        if (raiseOnSet) RaiseCurrent();
    }

    void OnEnable() override {
        if (!Listen()) return;
        if (raiseWhenEnabled) RaiseCurrent();
    }
    void OnDisable() override { subscription_.Stop(); }
    void OnDestroy() override { subscription_.Stop(); }

protected:
    virtual void OnRaiseEvents(const T& value) = 0;

private:
    bool Listen() {
        D* data = m_data.get();
        if (!data) return false;
        subscription_.Start(data->OnValueChange(),
                            Handler<const T&>(this, &ScriptableDataListener::OnValueChanged));
        return true;
    }
    void RaiseCurrent() {
        T value{};
        if (m_data && m_data->TryGetValue(value)) OnRaiseEvents(value);
    }
    void OnValueChanged(const T& value) { OnRaiseEvents(value); }

    Subscription<ValueChangeEvent<T>> subscription_;
};

class IntScriptableDataListener : public ScriptableDataListener<int, IntScriptableData> {
public:
    engine::ActionList<int> OnChanged;

protected:
    void OnRaiseEvents(const int& value) override { OnChanged.Invoke(value); }
};

class FloatScriptableDataListener : public ScriptableDataListener<float, FloatScriptableData> {
public:
    engine::ActionList<float> OnChanged;

protected:
    void OnRaiseEvents(const float& value) override { OnChanged.Invoke(value); }
};

// An empty text reference reaches the action list as "".
class StringScriptableDataListener
    : public ScriptableDataListener<NullableString, StringScriptableData> {
public:
    engine::ActionList<std::string> OnChanged;

protected:
    void OnRaiseEvents(const NullableString& value) override {
        OnChanged.Invoke(value.value_or(std::string()));
    }
};

class BoolScriptableDataListener : public ScriptableDataListener<bool, BoolScriptableData> {
public:
    engine::ActionList<bool> OnChanged;
    engine::ActionList<> OnTrue;
    engine::ActionList<> OnFalse;

protected:
    void OnRaiseEvents(const bool& value) override {
        OnChanged.Invoke(value);
        if (value)
            OnTrue.Invoke();
        else
            OnFalse.Invoke();
    }
};

class Vector2ScriptableDataListener
    : public ScriptableDataListener<engine::Vector2, Vector2ScriptableData> {
public:
    engine::ActionList<engine::Vector2> OnChanged;
    engine::ActionList<float> OnXChanged;
    engine::ActionList<float> OnYChanged;

protected:
    void OnRaiseEvents(const engine::Vector2& value) override {
        OnChanged.Invoke(value);
        OnXChanged.Invoke(value.x);
        OnYChanged.Invoke(value.y);
    }
};

class Vector3ScriptableDataListener
    : public ScriptableDataListener<engine::Vector3, Vector3ScriptableData> {
public:
    engine::ActionList<engine::Vector3> OnChanged;
    engine::ActionList<float> OnXChanged;
    engine::ActionList<float> OnYChanged;
    engine::ActionList<float> OnZChanged;

protected:
    void OnRaiseEvents(const engine::Vector3& value) override {
        OnChanged.Invoke(value);
        OnXChanged.Invoke(value.x);
        OnYChanged.Invoke(value.y);
        OnZChanged.Invoke(value.z);
    }
};

class QuaternionScriptableDataListener
    : public ScriptableDataListener<engine::Quaternion, QuaternionScriptableData> {
public:
    engine::ActionList<engine::Quaternion> OnChanged;

protected:
    void OnRaiseEvents(const engine::Quaternion& value) override { OnChanged.Invoke(value); }
};

// Passes the scene object (null for an empty reference).
class TransformScriptableDataListener
    : public ScriptableDataListener<TransformValue, TransformScriptableData> {
public:
    engine::ActionList<engine::SceneObject*> OnChanged;

protected:
    void OnRaiseEvents(const TransformValue& value) override { OnChanged.Invoke(value.get()); }
};

}  // namespace game
