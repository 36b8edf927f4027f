// Reset: the scene's reload actions, wired to the end of a level (a won level reloads the scene,
// which builds the next one). The reload happens at the end of the frame it is asked in.
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"

namespace game {

class Reset : public engine::Component {
public:
    // Run just before every reload (a fade to black, a sound).
    engine::ActionList<> onFadeOff;

    // onFadeOff, then the active scene is loaded again.
    void RELOAD();
};

}  // namespace game
