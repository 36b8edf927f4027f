// TextFeedbackPool and TextFeedback: a fixed pool of floating world texts ("+10" over a gate)
// that pop with their own clip and go back to the pool when the clip calls Despawn.
//
//   TextFeedbackPool::Instance().SpawnTextFeedback(point, "+10", parent);
//
// The pool never grows: with every text in use a spawn shows nothing and warns once (until a
// text comes back), so size it for the most texts on screen at once.
#pragma once

#include <string_view>
#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/TextLabel.h"
#include "game/framework/Singleton.h"

namespace game {

// One pooled text. Its object deactivates itself at creation; the pool hands it out.
class TextFeedback : public engine::Component {
public:
    engine::Ref<engine::TextLabel> moneyText;

    // Deactivates its object and finds the clip player on it (whose default clip is the pop).
    void OnCreate() override;

    // Sets the text, activates the object and plays the default clip from its start.
    void Init(std::string_view text);
    // Deactivates the object and gives the text back to the pool. Called by the pop clip's end
    // (an animation event) or a scene event; no code calls it.
    void Despawn();

private:
    engine::Ref<engine::ClipPlayer> clip_;
};

class TextFeedbackPool : public Singleton<TextFeedbackPool> {
public:
    // The template of each text; it carries a TextFeedback.
    engine::Ref<engine::Prefab> textFeedbackPrefab;
    int poolSize = 50;

    // Texts ready to be handed out: a stack, the last entry is taken first.
    std::vector<engine::Ref<TextFeedback>> inactiveTextFeedbackList;

    // Instantiates poolSize copies of the template under this object. Throws
    // NullReferenceError without a template or when it has no TextFeedback.
    void OnCreate() override;

    // Takes the last free text, puts it under `parent` (nullptr: the scene root) at the world
    // position `pos` and shows `text`. Shows nothing, with a warning, when every text is in use.
    // Returns the text shown, or nullptr.
    TextFeedback* SpawnTextFeedback(engine::Vector3 pos, std::string_view text,
                                    engine::Transform* parent);
    // Puts a text back on the stack (a text already there stays once).
    void BackInPool(TextFeedback& textFeedback);

private:
    bool warnedFull_ = false;
};

}  // namespace game
