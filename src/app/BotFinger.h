// The one finger of a headless run: pressed when a level starts, dragged sideways every frame
// towards where the bot wants the runner, lifted when the level ends. It feeds the engine's input
// system exactly as a real touch would.
//
// Where to go comes from `chooseTarget`: given the engine, it returns the screen x (0 left .. 1
// right) to steer to, or nothing when it sees nothing worth steering for. The game's chooser (the
// better gate ahead) is plugged in here; without one the finger weaves gently across the middle.
#pragma once

#include <functional>
#include <optional>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace app {

class BotFinger {
public:
    using Chooser = std::function<std::optional<float>(engine::Engine&)>;

    static constexpr int kFingerId = 1;
    // Screen widths per second the finger can slide.
    float speed = 1.5f;
    // Height of the finger on the screen (0 bottom .. 1 top): where a thumb rests.
    float height = 0.25f;
    Chooser chooseTarget;

    // Puts the finger down at the centre. Does nothing when already down.
    void Press(engine::Engine& engine);
    // Moves the finger towards this frame's target; `dt` is the frame step.
    void Step(engine::Engine& engine, float dt);
    // Lifts the finger where it is. Does nothing when up.
    void Release(engine::Engine& engine);

    [[nodiscard]] bool down() const { return down_; }
    // The finger's position in pixels (bottom-left origin).
    [[nodiscard]] engine::Vector2 position() const;

private:
    bool down_ = false;
    float x_ = 0.5f;   // fraction of the width
    float weave_ = 0;  // seconds of weaving, for the default path
};

}  // namespace app
