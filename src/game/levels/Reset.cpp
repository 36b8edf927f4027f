#include "game/levels/Reset.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace game {

void Reset::RELOAD() {
    onFadeOff.Invoke();
    engine().LoadScene(engine().activeScene().buildIndex());
}

}  // namespace game
