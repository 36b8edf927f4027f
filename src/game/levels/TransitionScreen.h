// TransitionScreen: the full-screen cover a scene change hides behind. Its object's ClipPlayer
// holds two clips by name, one that covers the view and one that uncovers it; the manager
// (TransitionScreenManager) shows the object, plays them and hides it again.
#pragma once

#include <string>

#include "engine/animation/ClipPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class TransitionScreen : public engine::Component {
public:
    // Clip names on the object's ClipPlayer.
    std::string inAnimClip;
    std::string outAnimClip;
    // The ClipPlayer on this object; found by Init.
    engine::Ref<engine::ClipPlayer> anim;

    // Finds the clip player and hides the cover (deactivates this object). A clip name the
    // player doesn't hold is logged as an error naming the object and the field.
    void Init();
    // Play the clip named inAnimClip / outAnimClip from its start and return its length in
    // seconds. A missing clip skips that half: it takes no time (the player logs it again), and
    // the cover still hides at the end, it never sticks. Without a clip player (Init not run, or
    // none on the object) they throw NullReferenceError.
    float StartIn();
    float StartOut();
};

}  // namespace game
