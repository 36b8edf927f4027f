// The one finger of a headless run: pressed when a level starts, slid sideways every frame as the
// bot steers, lifted when the level ends. It feeds the engine's input system exactly as a real
// touch would.
//
// The game steers by finger movement, not position, so the bot says how fast to slide:
// `chooseVelocity`, given the engine and the frame step, returns the sideways speed in screen
// widths per second (+ right), or nothing when it has nothing to steer. GateSteering (the better
// gate ahead) is plugged in here; without a chooser, or when it returns nothing, the finger weaves
// gently across the middle. The finger slides at most `speed`, or at what `chooseSpeedLimit` says
// for the frame: a chooser that steers through the game's steering knows how much finger
// movement its asks take at this frame step (far more at high frame rates), which no fixed
// speed can. A finger that reaches a screen edge while asked to go further is
// lifted and put down again at the centre, as a thumb would: the release and the new press are
// frames of their own, and the game's steering does not move the runner on them.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace app {

class BotFinger {
public:
    using Chooser = std::function<std::optional<float>(engine::Engine&, float dt)>;
    // The fastest slide for this frame, screen widths per second; nothing leaves it at `speed`.
    using SpeedLimit = std::function<std::optional<float>(engine::Engine&, float dt)>;

    static constexpr int kFingerId = 1;
    // Screen widths per second the finger can slide.
    float speed = 1.5f;
    // Height of the finger on the screen (0 bottom .. 1 top): where a thumb rests.
    float height = 0.25f;
    // Fraction of the width kept clear at each side; past it the finger re-centres.
    float edge = 0.05f;
    Chooser chooseVelocity;
    SpeedLimit chooseSpeedLimit;

    // Puts the finger down at the centre. Does nothing when already down.
    void Press(engine::Engine& engine);
    // Slides the finger for this frame; `dt` is the frame step.
    void Step(engine::Engine& engine, float dt);
    // Lifts the finger where it is. Does nothing when up.
    void Release(engine::Engine& engine);

    [[nodiscard]] bool down() const { return down_; }
    // The finger's position in pixels (bottom-left origin).
    [[nodiscard]] engine::Vector2 position() const;
    // Times the finger was lifted at an edge and put down again at the centre.
    [[nodiscard]] int recentres() const { return recentres_; }

private:
    bool down_ = false;
    float x_ = 0.5f;   // fraction of the width
    float weave_ = 0;  // seconds of weaving, for the default path
    int recentres_ = 0;
};

}  // namespace app
