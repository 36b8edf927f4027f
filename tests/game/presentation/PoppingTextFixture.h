// The floating text the pool's tests hand out: a label whose "Pop" clip calls Despawn at its end,
// as the authored text_feedback prefab does.
#pragma once

#include "engine/animation/ClipPlayer.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/presentation/TextFeedbackPool.h"

namespace testing_support {

inline engine::Prefab::Builder PoppingText(float popSeconds) {
    return [popSeconds](engine::SceneObject& root) {
        auto& label = root.AddComponent<engine::TextLabel>();
        auto& clips = root.AddComponent<engine::ClipPlayer>();
        clips.clips.push_back(
            {.name = "Pop", .length = popSeconds, .events = {{popSeconds, "Despawn"}}});
        root.AddComponent<game::TextFeedback>().moneyText = &label;
    };
}

}  // namespace testing_support
