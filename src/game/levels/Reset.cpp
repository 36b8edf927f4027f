#include "game/levels/Reset.h"

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "game/framework/SaveData.h"
#include "game/levels/TransitionScreenManager.h"

namespace game {

void Reset::RELOAD() {
    onFadeOff.Invoke();
    ReloadActiveScene(engine());
}

void Reset::RELOAD_TRANSITION() {
    // The action runs a few frames from now, on the manager: this Reset may have gone with a
    // panel meanwhile, and the reload it asked for still has to happen.
    const engine::Ref<Reset> self(this);
    engine::Engine* reloading = &engine();
    TransitionScreenManager::Instance()->TriggerTransition([self, reloading] {
        if (Reset* reset = self.get())
            reset->RELOAD();
        else
            ReloadActiveScene(*reloading);
    });
}

void Reset::RESET_SAVED_SETTINGS() {
    SaveData::DeleteAll();
    ReloadActiveScene(engine());
}

void Reset::ReloadActiveScene(engine::Engine& e) {
    e.LoadScene(e.activeScene().buildIndex());
}

}  // namespace game
