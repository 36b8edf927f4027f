#include "game/presentation/LinkTextWithDataBank.h"

#include <charconv>
#include <string_view>

#include "game/framework/BoxedValue.h"

namespace game {

void LinkTextWithDataBank::OnCreate() {
    label_ = GetComponent<engine::TextLabel>();
    if (IntScriptableData* d = intData.get())
        int_.Start(d->OnValueChange(), {this, &LinkTextWithDataBank::OnInt});
    if (FloatScriptableData* d = floatData.get())
        float_.Start(d->OnValueChange(), {this, &LinkTextWithDataBank::OnFloat});
    if (StringScriptableData* d = stringData.get())
        string_.Start(d->OnValueChange(), {this, &LinkTextWithDataBank::OnString});
}

void LinkTextWithDataBank::OnDestroy() {
    int_.Stop();
    float_.Stop();
    string_.Stop();
}

void LinkTextWithDataBank::Show(std::string_view value) {
    engine::TextLabel& label = *label_;
    text_.assign(before);
    text_ += value;
    text_ += after;
    label.AssignText(text_);
}

void LinkTextWithDataBank::OnInt(int v) {
    char digits[16];
    Show(std::string_view(digits, std::to_chars(digits, digits + sizeof digits, v).ptr));
}

void LinkTextWithDataBank::OnFloat(float v) {
    Show(FloatToText(v));
}

void LinkTextWithDataBank::OnString(const NullableString& v) {
    Show(v ? *v : std::string());
}

}  // namespace game
