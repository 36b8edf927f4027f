// TextDataLink: keeps a label's text in step with a value asset. While enabled it listens to
// `data`'s raw changes and writes the formatted value on every change; it also writes once when
// enabled and whenever Set links it to another asset.
#pragma once

#include "engine/core/Ref.h"
#include "game/framework/ScriptableData.h"
#include "game/framework/Subscription.h"
#include "game/framework/TextLinkBase.h"

namespace game {

class TextDataLink : public TextLinkBase {
public:
    engine::Ref<ScriptableData<>> data;

    // Leaves the linked asset, links `newData` (an empty one is the engine's null-reference
    // error) and writes its current value once.
    virtual void Set(engine::Ref<ScriptableData<>> newData);

    void OnEnable() override;
    void OnDisable() override { subscription_.Stop(); }
    void OnDestroy() override { subscription_.Stop(); }

private:
    void Link(ScriptableData<>& linked);
    Subscription<RawValueChangeEvent> subscription_;
};

}  // namespace game
