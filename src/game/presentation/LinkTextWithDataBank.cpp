/*
 * Forwards changes of up to three value assets to one label, with a subscription for each asset
 * that is set. If several are set, the label shows whichever changed last.
 */
#include "game/presentation/LinkTextWithDataBank.h"

#include <string>

#include "game/framework/BoxedValue.h"

namespace game {

void LinkTextWithDataBank::OnCreate() {
    // The base goes first, so its own setup is done before a change can reach Show.
    FramedValueText::OnCreate();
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

void LinkTextWithDataBank::OnInt(int v) {
    Show(v);
}

void LinkTextWithDataBank::OnFloat(float v) {
    Show(FloatToText(v));
}

void LinkTextWithDataBank::OnString(const NullableString& v) {
    Show(v ? *v : std::string());
}

}  // namespace game
