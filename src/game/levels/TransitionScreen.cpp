/*
 * Checks both clip names against the ClipPlayer on its object, hides the cover, and plays either
 * half on request, handing back the clip's length for the caller to wait out.
 */
#include "game/levels/TransitionScreen.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace game {

void TransitionScreen::Init() {
    anim = GetComponent<engine::ClipPlayer>();
    if (const engine::ClipPlayer* player = anim.get()) {
        struct Named {
            const char* field;
            const std::string& clip;
        };
        // A name must match a held clip exactly. Two bad names give two errors, and Init carries
        // on after them.
        for (const Named n : {Named{"inAnimClip", inAnimClip}, Named{"outAnimClip", outAnimClip}}) {
            const bool held =
                std::any_of(player->clips.begin(), player->clips.end(),
                            [&](const engine::AnimationClip& c) { return c.name == n.clip; });
            if (!held)
                engine::Log::Error("TransitionScreen on '" + object().Path() + "': " + n.field +
                                   " names the clip '" + n.clip +
                                   "', which its ClipPlayer doesn't hold; that half of the "
                                   "cover takes no time");
        }
    }
    // Reached even when no ClipPlayer was found, so the cover ends up hidden either way; the
    // manager activates the object again before it plays a clip.
    object().SetActive(false);
}

float TransitionScreen::StartIn() {
    return anim->Play(inAnimClip);
}

float TransitionScreen::StartOut() {
    return anim->Play(outAnimClip);
}

}  // namespace game
