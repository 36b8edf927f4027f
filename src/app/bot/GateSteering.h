// The bot's eye and hand for the run: it looks at the gates ahead of the runner along the track,
// picks the better one of the nearest row, and says how fast the finger should slide sideways so
// the game's steering brings the runner into that gate's lane. Plugged into BotFinger as its
// chooser.
//
// Better gate: ADD beats MULTIPLY and DIVIDE, which beat REMOVE; among ADDs (and MULTIPLY /
// DIVIDE) the larger amount wins, among REMOVEs the smaller. Equal gates: the one nearer the
// runner's lane, and a seeded draw when that is equal too. A row that offers only REMOVEs is
// dodged instead, through the widest gap between its gates, when there is room for the runner.
//
// The hand is a proportional controller on the lateral error (gate lane minus the runner's
// offset): the finger slides at `gain` x error offset-units per second, turned into screen widths
// through the game's steering sensitivity. With nothing ahead it steers back to the middle.
#pragma once

#include <optional>

#include "app/session/GameHooks.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "game/run/Gate.h"

namespace app {

struct GateChoice {
    engine::Ref<game::Gate> gate;
    // The gate's offset from the track's middle, in the track's right direction.
    float lateral = 0;
    // Track distance from the runner to the gate.
    float distance = 0;
};

class GateSteering {
public:
    // Per second: the share of the lateral error the finger asks to close.
    float gain = 2.5f;
    // Gates within this track distance of the nearest one ahead stand in its row.
    float rowDepth = 2.0f;
    // Fastest lateral change asked for, offset units per second.
    float maxLateralSpeed = 15.0f;
    // Errors below this many units are left alone (the finger rests).
    float deadband = 0.05f;
    // Lateral clearance from every gate of a row that counts as dodging it.
    float dodgeClearance = 1.8f;

    // True when `a` is the better gate to take.
    [[nodiscard]] static bool Better(const game::Gate& a, const game::Gate& b);

    // The gate to go for: the better one of the nearest row ahead of the runner; nothing when
    // the scene has no runner on a track or no active gate ahead.
    [[nodiscard]] std::optional<GateChoice> Choose(engine::Engine& engine) const;

    // The finger's sideways speed for this frame (screen widths per second, + right), or nothing
    // when there is no runner on a track to steer.
    [[nodiscard]] std::optional<float> FingerVelocity(engine::Engine& engine, float dt);

    // The lateral offset to aim for, given the choice: the chosen gate's lane; a lane clear of
    // the row when the choice is a REMOVE and the track has one; the middle with no choice.
    [[nodiscard]] float TargetLateral(engine::Engine& engine,
                                      const std::optional<GateChoice>& choice,
                                      const SteeringModel& steering) const;

    // What the last FingerVelocity aimed at (for reports and tests).
    [[nodiscard]] const std::optional<GateChoice>& lastChoice() const { return last_; }
    [[nodiscard]] float lastTarget() const { return lastTarget_; }

private:
    std::optional<GateChoice> last_;
    float lastTarget_ = 0;
};

}  // namespace app
