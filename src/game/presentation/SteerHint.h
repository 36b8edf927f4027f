// SteerHint: the first level's steering lesson. Entering the race on the first level shows the
// tutorial overlay's hold hint until the finger first slides while held; from then on the
// stored key remembers that the player can steer, and the hint never shows again. A slide on
// the pause overlay steers nothing and so teaches nothing: while the game is paused
// (PresentationEvents::paused) the finger is not watched, and a press held into the pause is
// dropped.
#pragma once

#include <string>

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/framework/IntScriptableData.h"
#include "game/presentation/TutorialPhases.h"

namespace game {

class SteerHint : public engine::Component {
public:
    // The shared level number; the hint belongs to level 0, the first.
    engine::Ref<IntScriptableData> levelID;
    // Stored integer, 1 once the player has steered.
    std::string steeredKey = "Tutorial_Steered";
    TutorialPhases phase = TutorialPhases::HOLD;
    std::string text = "hold and slide to steer";
    float fadeTime = 0.5f;
    // The pointer visuals (the hand on the finger, its trail), active only while the hint is.
    engine::Ref<engine::SceneObject> pointerVisuals;
    // How far the held finger must slide across the screen (in screen widths) to count.
    float slideWidth = 0.02f;

    // Shows the hint when this is the first level and the player has never steered. Scene
    // wiring calls it as the race starts. Throws NullReferenceError without levelID.
    void Show();
    // Fades the hint out, when it is shown (the race ended before any steer).
    void Hide();
    [[nodiscard]] bool shown() const { return shown_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    bool shown_ = false;
    bool paused_ = false;
    bool pressed_ = false;
    float pressX_ = 0;
    engine::Listening<bool> pause_;
};

}  // namespace game
