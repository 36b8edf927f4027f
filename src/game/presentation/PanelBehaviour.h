// PanelBehaviour: what scene wiring sees of a panel, a screen or pop-up that opens and closes.
// Events wired in scenes call Open and Close; each kind of panel decides how it shows itself.
#pragma once

#include "engine/core/Component.h"

namespace game {

class PanelBehaviour : public engine::Component {
public:
    virtual void Open() = 0;
    virtual void Close() = 0;
};

}  // namespace game
