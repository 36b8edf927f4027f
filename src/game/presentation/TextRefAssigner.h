// TextRefAssigner: points its TextRef at the label on its own object when created.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextLabel.h"
#include "game/presentation/TextRef.h"

namespace game {

class TextRefAssigner : public engine::Component {
public:
    engine::Ref<TextRef> textRef;

    // textRef.text := the label on this object (empty when it has none).
    void OnCreate() override { textRef->text = GetComponent<engine::TextLabel>(); }
};

}  // namespace game
