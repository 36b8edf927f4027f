// TextLinkBase: formats a value into text for a label. OnDataChange formats the value with
// `format` ("{0}" is the value; see CompositeFormat.h) and runs onDataChanged with the text,
// which designers wire to a label's text.
#pragma once

#include <string>

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "game/framework/BoxedValue.h"

namespace game {

class TextLinkBase : public engine::Component {
public:
    std::string format = "{0}";
    engine::ActionList<std::string> onDataChanged;

    // A malformed format is the engine's format error.
    virtual void OnDataChange(const BoxedValue& value);
};

}  // namespace game
