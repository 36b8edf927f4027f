// LinkTextWithDataBank: a plain label showing an integer, float or text value asset between a
// fixed `before` and `after`. It writes on every change of the assets it names and leaves its
// authored text alone until the first one. Integers are written in decimal digits, floats as a
// float's text, texts as they are (an empty reference as nothing), whatever the locale.
#pragma once

#include "engine/core/Ref.h"
#include "game/framework/FloatScriptableData.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/StringScriptableData.h"
#include "game/framework/Subscription.h"
#include "game/presentation/FramedValueText.h"

namespace game {

class LinkTextWithDataBank : public FramedValueText {
public:
    // Which of the three assets the designer fills.
    enum class Type { Float = 0, Int = 1, String = 2 };

    Type type = Type::Float;
    engine::Ref<FloatScriptableData> floatData;
    engine::Ref<IntScriptableData> intData;
    engine::Ref<StringScriptableData> stringData;

    // Finds the label on this object and subscribes to each asset that is set.
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnInt(int v);
    void OnFloat(float v);
    void OnString(const NullableString& v);

    Subscription<ValueChangeEvent<int>> int_;
    Subscription<ValueChangeEvent<float>> float_;
    Subscription<ValueChangeEvent<NullableString>> string_;
};

}  // namespace game
