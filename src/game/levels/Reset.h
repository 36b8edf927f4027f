// Reset: the scene's reload actions, wired to the end of a level (a won level reloads the scene,
// which builds the next one) and to the settings' wipe. A reload happens at the end of the frame
// it is asked in.
#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace game {

class Reset : public engine::Component {
public:
    // Run just before every reload (a fade to black, a sound).
    engine::ActionList<> onFadeOff;

    // onFadeOff, then the active scene is loaded again.
    void RELOAD();
    // The same under the scene's transition cover (TransitionScreenManager::Instance): the
    // reload is asked for once the view is covered. Should this Reset be gone by then, the
    // active scene is still loaded again (without its onFadeOff). Without a manager in the
    // scene the singleton logs its error and this throws NullReferenceError.
    void RELOAD_TRANSITION();
    // Deletes every key of the persistent store, then loads the active scene again by its build
    // index, so the new scene starts from an empty save (level 0, no money, no collectibles).
    void RESET_SAVED_SETTINGS();

private:
    // Static: the transition's reload may run after this Reset has gone.
    static void ReloadActiveScene(engine::Engine& e);
};

}  // namespace game
