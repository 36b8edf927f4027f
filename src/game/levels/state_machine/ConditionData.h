// Transition conditions over data-bank values: a value asset compared with a fixed value or with
// another asset of its kind. ConditionData<> is what every kind shares (the comparison);
// ConditionData<TD, T> a kind over value assets TD, compared with a fixed T.
//
// Texts compare byte by byte; the empty text reference sorts before every text.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/framework/FloatScriptableData.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/OtherScriptableData.h"
#include "game/framework/StringScriptableData.h"
#include "game/levels/state_machine/IStateMachineTransitionCompare.h"

namespace game {

enum class Comparison { Greater = 0, Less = 1, Equals = 2, NotEqual = 3 };

namespace detail {
template <class A, class B>
int ThreeWay(const A& a, const B& b) {
    return (b < a) - (a < b);
}
inline int ThreeWay(const NullableString& a, const std::string& b) {
    if (!a) return -1;
    const int c = a->compare(b);
    return (c > 0) - (c < 0);
}
inline int ThreeWay(const NullableString& a, const NullableString& b) {
    if (!a || !b) return static_cast<int>(a.has_value()) - static_cast<int>(b.has_value());
    return ThreeWay(a, *b);
}
}  // namespace detail

template <class TD = void, class T = void>
class ConditionData;

template <>
class ConditionData<void, void> : public IStateMachineTransitionCompare {
public:
    Comparison m_comparison = Comparison::Greater;

    [[nodiscard]] bool Value() const override {
        switch (m_comparison) {
            case Comparison::Greater:
                return Compare() > 0;
            case Comparison::Less:
                return Compare() < 0;
            case Comparison::Equals:
                return Compare() == 0;
            case Comparison::NotEqual:
                return Compare() != 0;
        }
        return false;
    }
    // Negative, zero or positive; -1 when there is nothing to compare.
    [[nodiscard]] virtual int Compare() const = 0;
};

template <class TD, class T>
class ConditionData : public ConditionData<> {
public:
    engine::Ref<TD> m_Data;
    bool m_compareLocal = false;
    T m_ComparedLocal{};
    engine::Ref<TD> m_ComparedData;

    [[nodiscard]] int Compare() const override {
        const TD* data = m_Data.get();
        if (!data) return -1;
        if (m_compareLocal) return detail::ThreeWay(data->Value(), m_ComparedLocal);
        const TD* compared = m_ComparedData.get();
        return compared ? detail::ThreeWay(data->Value(), compared->Value()) : -1;
    }
};

class BoolConditionData : public ConditionData<BoolScriptableData, bool> {};
class IntConditionData : public ConditionData<IntScriptableData, int> {};
class FloatConditionData : public ConditionData<FloatScriptableData, float> {};
class StringConditionData : public ConditionData<StringScriptableData, std::string> {};

}  // namespace game
