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
// offset): the runner is asked to move sideways at `gain` x error offset units per second, at
// most `maxLateralSpeed`, and that is turned into finger speed through the game's own steering
// response (game::SteeringResponse) at this frame's step. The steering answers a slide about as
// dt squared, so at high frame rates the finger slides much faster for the same runner path, and
// the path (and the gates taken) stays the one of any other frame rate, as long as strokes
// across the screen carry enough steering (up to some 750 frames a second with the game's
// content). With nothing ahead it steers back to the middle.
//
// The eye looks over the scene only when the game puts the runner on a new track (and once at
// the start): it keeps the steering component and the level's gates, each projected onto the
// track once and kept in order along it. A frame then looks only at the gates from the runner to
// the nearest row ahead (a cursor moves along the list with the runner), each projected again
// from where it was last (gates sweep from lane to lane), so it costs no scene search, no
// allocation, and does not grow with the length of the level.
//
// Obstacles are weighed against the gates: the level's obstacles are found and projected onto
// the track with its gates (they stand still), and a gate's lane that crosses armed obstacles on
// the way to it (or in the guardDepth in front of it) costs what they take (a tenth of the value,
// then the malus, each in turn). When the gates of a row cost differently, the one with the better
// value after its obstacles and itself wins (ADD, MULTIPLY and DIVIDE add their amount, as the game
// applies them; REMOVE takes it); when they cost the same, Better decides as above.
//
// Skill (SetSkill): how well the hand follows the eye. A perfect player takes every gate chosen
// as above. A weaker one misses a share of the rows (a quarter for average, seven in ten for
// poor): drawn once per row as it becomes the nearest, it then goes for the row's worst gate, or,
// with a row of one gate or of equal gates, holds its lane instead of steering to one (a row of
// REMOVEs is not dodged). The draws come from a generator of the steering's own, seeded with the
// run's seed, so the game's own random draws are the same whatever the skill.
//
// Seeking failure (seekFailure, to see a failed run): the other way round. The row's gate that
// leaves the lowest value wins (then the one with more obstacles on its lane, then the worse
// gate), REMOVEs are run through rather than dodged, and once an obstacle's hit would leave no
// value, the next armed obstacle ahead (nearer than the gate chosen) is steered into.
//
// Equal gates of a row are drawn between with the steering's own random source (SeedDraws), never
// the game's: a replay of the bot's finger plays without the bot, and must find the game's draws
// where the run left them.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/track/SplineFollower.h"
#include "game/run/Gate.h"
#include "game/run/Obstacle.h"
#include "game/run/Player.h"
#include "game/run/PlayerController.h"
#include "game/run/RunEvents.h"

namespace app {

enum class Skill { Perfect, Average, Poor };

// "perfect", "average" or "poor"; nothing for any other text.
[[nodiscard]] std::optional<Skill> ParseSkill(std::string_view text);
[[nodiscard]] const char* SkillName(Skill skill);
// The share of rows a player of `skill` misses.
[[nodiscard]] double MissShare(Skill skill);

struct GateChoice {
    engine::Ref<game::Gate> gate;
    // The gate's offset from the track's middle, in the track's right direction.
    float lateral = 0;
    // Track distance from the runner to the gate.
    float distance = 0;
    // The armed obstacles the gate's lane crosses before it, and the value after them and the
    // gate (as the game would apply them; 64-bit, so nothing wraps).
    int obstacles = 0;
    int64_t outcome = 0;
};

class GateSteering {
public:
    GateSteering();
    GateSteering(const GateSteering&) = delete;
    GateSteering& operator=(const GateSteering&) = delete;

    // Per second: the share of the lateral error the runner is asked to close.
    float gain = 2.5f;
    // Gates within this track distance of the nearest one ahead stand in its row.
    float rowDepth = 2.0f;
    // Fastest lateral change asked for, offset units per second.
    float maxLateralSpeed = 15.0f;
    // Errors below this many units are left alone (the finger rests).
    float deadband = 0.05f;
    // Lateral clearance from every gate of a row that counts as dodging it.
    float dodgeClearance = 1.8f;
    // A lane this near an obstacle's middle (half the runner and half an obstacle) runs into it.
    float obstacleReach = 1.5f;
    // Obstacles up to this far in front of a gate guard its lane even once the runner has passed
    // them in another lane: the gate can't be reached around them that late.
    float guardDepth = 8.0f;
    // Steer to lose the run instead of growing the value (see above).
    bool seekFailure = false;
    // Starts the draws between equal gates again from `seed`.
    void SeedDraws(uint64_t seed) { draws_.seed(seed); }

    // How well the gates chosen are steered to, its misses drawn from `seed`.
    void SetSkill(Skill skill, uint64_t seed);
    [[nodiscard]] Skill skill() const { return skill_; }
    // Rows missed so far (for reports and tests).
    [[nodiscard]] int missedRows() const { return missedRows_; }

    // True when `a` is the better gate to take.
    [[nodiscard]] static bool Better(const game::Gate& a, const game::Gate& b);
    // True when `a` is the better choice, with what its obstacles cost (see above).
    [[nodiscard]] static bool Preferred(const GateChoice& a, const GateChoice& b);
    // True when `a` is the better choice for losing the run.
    [[nodiscard]] static bool PreferredToFail(const GateChoice& a, const GateChoice& b);

    // The gate to go for: the better one of the nearest row ahead of the runner; nothing when
    // the scene has no runner on a track or no active gate ahead.
    [[nodiscard]] std::optional<GateChoice> Choose(engine::Engine& engine);

    // The finger's sideways speed for this frame (screen widths per second, + right), or nothing
    // when there is no runner on a track to steer.
    [[nodiscard]] std::optional<float> FingerVelocity(engine::Engine& engine, float dt);

    // The finger speed (screen widths per second) that moves the runner sideways at
    // maxLateralSpeed through the game's steering at frames of `dt`: what the finger must be
    // able to do for FingerVelocity's asks. Nothing without a runner to steer.
    [[nodiscard]] std::optional<float> FingerSpeedLimit(engine::Engine& engine, float dt);

    // What the last FingerVelocity aimed at (for reports and tests).
    [[nodiscard]] const std::optional<GateChoice>& lastChoice() const { return last_; }
    [[nodiscard]] float lastTarget() const { return lastTarget_; }

private:
    std::mt19937_64 draws_{1};
    // The steering component and its follower on a track, looking over the scene first when the
    // game has placed the runner since the last look.
    const engine::SplineFollower* Runner(engine::Engine& engine);
    // The lateral offset to aim for: the chosen gate's lane; a lane clear of the row when the
    // choice is a REMOVE and the track has one; the middle with no choice.
    [[nodiscard]] float TargetLateral(const engine::SplineFollower& follower,
                                      const std::optional<GateChoice>& choice);
    // The active gates ahead of the runner, at most `within` track distance away, into ahead_
    // in the scene's order; with `nearestRow`, only those up to rowDepth past the nearest.
    void GatesAhead(const engine::SplineFollower& follower, float within, bool nearestRow);
    // Projects every gate and obstacle onto `path` and orders them along it (after a look).
    void PlaceGates(const engine::SplinePath& path);
    // The obstacles `choice`'s lane crosses from the runner (at track distance `here`), or from
    // guardDepth in front of the gate when that is nearer, to the gate, and the value after them
    // and the gate, starting from `value`.
    void Weigh(GateChoice& choice, float here, int64_t value) const;
    // The player's value now (0 without a player).
    [[nodiscard]] int64_t Value() const;
    // Seeking failure: the lane of the next armed obstacle ahead, when its hit leaves no value
    // and it comes before `choice` (or there is no choice).
    [[nodiscard]] std::optional<float> FailingObstacleLane(const std::optional<GateChoice>& choice);

    // For a skill short of perfect: whether the row whose nearest gate is `nearest` track
    // distance ahead is missed (drawn when it first comes), and if so the choice steered to
    // instead of `best`.
    [[nodiscard]] GateChoice MissOrTake(float nearest, const GateChoice& best, float offset);

    struct TrackedGate {
        engine::Ref<game::Gate> gate;
        // Where the gate was last projected onto the track, its track distance and its offset
        // from the track's middle there, and the world position they were measured at.
        double percent = 0;
        float distance = 0;
        float lateral = 0;
        engine::Vector3 at;
        bool measured = false;
        // The gate's place in the scene's order.
        size_t order = 0;
    };
    struct TrackedObstacle {
        engine::Ref<game::Obstacle> obstacle;
        float distance = 0;
        float lateral = 0;
    };
    struct Ahead {
        GateChoice choice;
        size_t order = 0;
    };

    engine::Ref<game::PlayerController> controller_;
    engine::Ref<game::Player> player_;
    // The level's gates in order along the track they were placed on.
    std::vector<TrackedGate> gates_;
    const engine::SplinePath* placedOn_ = nullptr;
    // The level's obstacles in order along the track.
    std::vector<TrackedObstacle> obstacles_;
    // The first gate not behind the runner, and the first obstacle not more than guardDepth
    // behind it.
    size_t cursor_ = 0;
    size_t obstacleCursor_ = 0;
    // Whether negative values stay (the value manager's canBeNegative).
    bool canBeNegative_ = false;
    bool look_ = true;
    engine::Listening<const game::RunEvents::RunnerPlaced&> placed_;
    // Per-frame scratch, kept for its capacity.
    std::vector<GateChoice> ahead_;
    std::vector<Ahead> window_;
    std::vector<const GateChoice*> best_;
    // The runner's track distance at the last look ahead.
    float here_ = 0;
    std::optional<GateChoice> last_;
    float lastTarget_ = 0;
    // The skill, its draws, the row they were last drawn for and whether it is missed.
    Skill skill_ = Skill::Perfect;
    std::mt19937_64 skillDraws_;
    // Track distance of the row drawn for last; a row further on than rowDepth is another.
    float drawnRowAt_ = -std::numeric_limits<float>::infinity();
    bool missingRow_ = false;
    int missedRows_ = 0;
};

}  // namespace app
