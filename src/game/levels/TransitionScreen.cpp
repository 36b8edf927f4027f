#include "game/levels/TransitionScreen.h"

namespace game {

void TransitionScreen::Init() {
    anim = GetComponent<engine::ClipPlayer>();
    object().SetActive(false);
}

float TransitionScreen::StartIn() {
    return anim->Play(inAnimClip);
}

float TransitionScreen::StartOut() {
    return anim->Play(outAnimClip);
}

}  // namespace game
