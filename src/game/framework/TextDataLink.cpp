/*
 * Carries a linked asset's boxed value through formatting to the wired actions, once on linking
 * and again on each raw change.
 */
#include "game/framework/TextDataLink.h"

#include "game/framework/CompositeFormat.h"

namespace game {

void TextLinkBase::OnDataChange(const BoxedValue& value) {
    onDataChanged.Invoke(FormatComposite(format, value));
}

void TextDataLink::Link(ScriptableData<>& linked) {
    subscription_.Start(linked.OnRawValueChange(),
                        Handler<const BoxedValue&>(this, &TextDataLink::OnDataChange));
    OnDataChange(linked.RawValue());
}

void TextDataLink::Set(engine::Ref<ScriptableData<>> newData) {
    // Stopped before Require, so a Set with an empty reference still ends listening to the old
    // asset.
    subscription_.Stop();
    data = newData;
    Link(engine::Require(data.get(), "TextDataLink.Set(data)"));
}

void TextDataLink::OnEnable() {
    if (ScriptableData<>* linked = data.get()) Link(*linked);
}

}  // namespace game
