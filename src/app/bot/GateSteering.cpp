/*
 * Steers the runner by choosing a gate in the nearest row and turning the distance to its lane
 * into a finger speed. Runner finds the scene's objects after a placing, GatesAhead keeps them
 * ordered along the track, Weigh predicts the value each lane leaves, and Choose picks.
 * TargetLateral may then dodge a row of REMOVE gates, and FingerVelocity closes the gap. The
 * lists, cursors and here_ are shared scratch state, so GatesAhead must run before the code that
 * reads them.
 */
#include "app/bot/GateSteering.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/run/EvolutionUnitManager.h"
#include "game/run/SteeringResponse.h"

namespace app {

namespace {

using Action = game::EvolutionUnitManager::evolutionUnitAction;

// Higher is better: adding, then multiplying or dividing, then removing.
int Rank(Action a) {
    switch (a) {
        case Action::ADD:
            return 2;
        case Action::MULTIPLY:
        case Action::DIVIDE:
            return 1;
        case Action::REMOVE:
            return 0;
    }
    return 0;
}

// What taking the gate does to the value, as the game applies it.
int64_t Change(const game::Gate& gate) {
    // MULTIPLY and DIVIDE count as adding gateValue, just as ADD does. Widening before the minus
    // keeps the negation from overflowing an int.
    return gate._gateParameters._gateAction == Action::REMOVE ? -int64_t{gate.gateValue}
                                                              : int64_t{gate.gateValue};
}

// The value after an obstacle's hit: its tenth, then its malus (each clamped when values don't
// go below 0). Kept in the int range the game's value lives in.
int64_t AfterHit(int64_t value, int malus, bool canBeNegative) {
    constexpr int64_t kLow = std::numeric_limits<int>::min();
    constexpr int64_t kHigh = std::numeric_limits<int>::max();
    const int v = static_cast<int>(std::clamp(value, kLow, kHigh));
    int64_t after = v - int64_t{game::EvolutionUnitManager::TenthOf(v)};
    // Clamped between the two steps, not just at the end: if the first step left -3 and the malus
    // change were +5, the result is 5, where a single final clamp would give 2.
    if (!canBeNegative) after = std::max<int64_t>(after, 0);
    after += game::Obstacle::MalusChange(malus);
    if (!canBeNegative) after = std::max<int64_t>(after, 0);
    return std::clamp(after, kLow, kHigh);
}

}  // namespace

// Matches whole lower-case words, the same ones SkillName returns, so a name survives the round
// trip. Anything else gives an empty result and leaves the choice of a default to the caller.
std::optional<Skill> ParseSkill(std::string_view text) {
    if (text == "perfect") return Skill::Perfect;
    if (text == "average") return Skill::Average;
    if (text == "poor") return Skill::Poor;
    return std::nullopt;
}

const char* SkillName(Skill skill) {
    switch (skill) {
        case Skill::Perfect:
            return "perfect";
        case Skill::Average:
            return "average";
        case Skill::Poor:
            return "poor";
    }
    return "?";
}

// The chance of missing one row, compared with a draw in [0, 1). A draw of 0.3 makes Poor miss but
// not Average, and a share of 0 can't be undercut.
double MissShare(Skill skill) {
    switch (skill) {
        case Skill::Perfect:
            return 0;
        case Skill::Average:
            return 0.25;
        case Skill::Poor:
            return 0.7;
    }
    return 0;
}

void GateSteering::SetSkill(Skill skill, uint64_t seed) {
    skill_ = skill;
    // Mixed so that runs of neighbouring seeds don't miss alike at first.
    std::seed_seq mixed{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32), 0x5eedu};
    skillDraws_.seed(mixed);
    // Minus infinity is farther than any rowDepth from a real row, so the next row is sure to
    // draw.
    drawnRowAt_ = -std::numeric_limits<float>::infinity();
    missingRow_ = false;
    missedRows_ = 0;
}

// Draws once per row and keeps the answer while the row comes closer. The row is known by its
// place on the track: 40 travelled with 10 to go and 45 travelled with 5 to go both give 50, so
// the second call draws nothing.
GateChoice GateSteering::MissOrTake(float nearest, const GateChoice& best, float offset) {
    // Gates sweeping across a row move a little along the track: by less than a row's depth.
    const float rowAt = here_ + nearest;
    if (std::abs(rowAt - drawnRowAt_) > rowDepth) {
        drawnRowAt_ = rowAt;
        // 53 random bits as a share in [0, 1), the same on every standard library.
        const double draw = static_cast<double>(skillDraws_() >> 11) * 0x1.0p-53;
        missingRow_ = draw < MissShare(skill_);
        if (missingRow_) ++missedRows_;
    }
    if (!missingRow_) return best;
    // The row's worst gate (scored as the eye scores them), when one is worse than the best.
    const GateChoice* worst = nullptr;
    // Relies on Choose having weighed the gates of this row. Gates that tie with the best are
    // passed over, since taking one of them would be no miss.
    for (const GateChoice& c : ahead_) {
        if (c.distance > nearest + rowDepth || c.gate.get() == best.gate.get()) continue;
        if (!Preferred(best, c)) continue;
        if (!worst || Preferred(*worst, c)) worst = &c;
    }
    if (worst) return *worst;
    // With no worse gate to take, the miss means not steering: the choice keeps its gate but aims
    // at the lane the runner is in.
    GateChoice hold = best;
    hold.lateral = offset;
    return hold;
}

// The event just sets a mark. The search through the scene waits for the next Runner call, so the
// handler itself does no searching.
GateSteering::GateSteering() {
    placed_.Listen(game::RunEvents::runnerPlaced(),
                   [this](const game::RunEvents::RunnerPlaced&) { look_ = true; });
}

// Outcome minus the gate's own change is the value left on reaching the gate, as long as no clamp
// cut it. When that is equal, obstacles don't separate the two and Better decides by kind, so ADD
// 5 beats MULTIPLY with a gateValue of 10. Otherwise the final value decides: 15 beats 14,
// whatever the gates are.
bool GateSteering::Preferred(const GateChoice& a, const GateChoice& b) {
    const game::Gate& gateA = *a.gate;
    const game::Gate& gateB = *b.gate;
    const int64_t costA = a.outcome - Change(gateA), costB = b.outcome - Change(gateB);
    if (costA == costB) return Better(gateA, gateB);
    if (a.outcome != b.outcome) return a.outcome > b.outcome;
    return costA > costB;  // the same value in the end: the one that takes less on the way
}

// Turns the order round for a run that is meant to fail: the lower value first, then more
// obstacles on the way, then the gate that Better ranks lower.
bool GateSteering::PreferredToFail(const GateChoice& a, const GateChoice& b) {
    if (a.outcome != b.outcome) return a.outcome < b.outcome;
    if (a.obstacles != b.obstacles) return a.obstacles > b.obstacles;
    return Better(*b.gate, *a.gate);
}

// A strict order: two gates of equal rank and amount are better in neither direction, which Choose
// reads as a tie. MULTIPLY and DIVIDE share a rank, so they are compared by gateValue alone. For
// REMOVE the smaller amount wins.
bool GateSteering::Better(const game::Gate& a, const game::Gate& b) {
    const Action actionA = a._gateParameters._gateAction, actionB = b._gateParameters._gateAction;
    if (Rank(actionA) != Rank(actionB)) return Rank(actionA) > Rank(actionB);
    if (actionA == Action::REMOVE) return a.gateValue < b.gateValue;
    return a.gateValue > b.gateValue;
}

// Uses the kept references until a placing sets look_ again. A null result means there is no
// controller, no follower or no path; callers must check it before using controller_.
const engine::SplineFollower* GateSteering::Runner(engine::Engine& engine) {
    if (look_) {
        look_ = false;
        controller_ = engine.FindObjectOfType<game::PlayerController>();
        player_ = engine.FindObjectOfType<game::Player>();
        const game::EvolutionUnitManager* manager =
            engine.FindObjectOfType<game::EvolutionUnitManager>();
        canBeNegative_ = manager && manager->canBeNegative;
        obstacles_.clear();
        for (game::Obstacle* obstacle : engine.FindObjectsOfType<game::Obstacle>())
            obstacles_.push_back({obstacle, 0, 0});
        gates_.clear();
        for (game::Gate* gate : engine.FindObjectsOfType<game::Gate>()) {
            TrackedGate& t = gates_.emplace_back();
            t.gate = gate;
            // The index in search order is kept because PlaceGates sorts gates_ by distance, and
            // GatesAhead later needs the scene's order back.
            t.order = gates_.size() - 1;
        }
        // Forces a fresh PlaceGates even if the new level's path happens to lie at the old one's
        // address.
        placedOn_ = nullptr;
        drawnRowAt_ = -std::numeric_limits<float>::infinity();
    }
    const game::PlayerController* controller = controller_.get();
    const engine::SplineFollower* follower = controller ? controller->mainFollower.get() : nullptr;
    return follower && follower->path() ? follower : nullptr;
}

// Projects everything onto the path once and sorts by distance, which is what lets the cursors
// move step by step and the loops stop early. It runs when the path changes or Runner has rebuilt
// the lists.
void GateSteering::PlaceGates(const engine::SplinePath& path) {
    placedOn_ = &path;
    cursor_ = 0;
    for (TrackedGate& t : gates_) {
        // The lane is not worked out here, so the gate has to be measured in GatesAhead before its
        // lateral is used.
        t.measured = false;
        if (const game::Gate* gate = t.gate.get())
            t.percent = path.Project(gate->transform().position());
        t.distance = path.DistanceAtPercent(t.percent);
    }
    std::stable_sort(gates_.begin(), gates_.end(), [](const TrackedGate& a, const TrackedGate& b) {
        return a.distance < b.distance;
    });
    obstacleCursor_ = 0;
    for (TrackedObstacle& t : obstacles_) {
        const game::Obstacle* obstacle = t.obstacle.get();
        if (!obstacle) continue;
        const engine::Vector3 at = obstacle->transform().position();
        const double percent = path.Project(at);
        t.distance = path.DistanceAtPercent(percent);
        t.lateral = path.Lateral(at, percent);
    }
    std::stable_sort(
        obstacles_.begin(), obstacles_.end(),
        [](const TrackedObstacle& a, const TrackedObstacle& b) { return a.distance < b.distance; });
}

// Plays the way to the gate through as if the runner were already in its lane. Hits are applied in
// track order because each takes a tenth of the value held by then, so both the order and the
// number of obstacles change the outcome.
void GateSteering::Weigh(GateChoice& choice, float here, int64_t value) const {
    choice.obstacles = 0;
    const float gate = here + choice.distance;
    // Close to a gate the stretch reaches back behind the runner. Were guardDepth 5, a runner at
    // 100 and a gate at 103 would start it at 98, so an obstacle at 99 still counts. With the gate
    // at 120 it starts at 100.
    const float from = std::min(here, gate - guardDepth);
    for (size_t i = obstacleCursor_; i < obstacles_.size(); ++i) {
        const TrackedObstacle& t = obstacles_[i];
        if (t.distance >= gate) break;
        if (t.distance < from) continue;
        const game::Obstacle* obstacle = t.obstacle.get();
        if (!obstacle || !obstacle->isObstacleActive || !obstacle->object().activeInHierarchy() ||
            std::abs(t.lateral - choice.lateral) >= obstacleReach)
            continue;
        ++choice.obstacles;
        value = AfterHit(value, obstacle->unitMalus, canBeNegative_);
    }
    value += Change(*choice.gate);
    if (!canBeNegative_) value = std::max<int64_t>(value, 0);
    choice.outcome = value;
}

// Fills ahead_ with the active gates in front of the follower, up to the given distance. With
// nearestRow the scan stops soon after the first row, but gates beyond it can still slip in, so
// Choose checks the row again. Outcomes are not filled in here.
void GateSteering::GatesAhead(const engine::SplineFollower& follower, float within,
                              bool nearestRow) {
    // A gate sweeping across its lanes moves a little along the track too: how far a gate may
    // have moved since it was last projected, and the stretch of track it is looked for on.
    constexpr float kDrift = 1.0f;
    constexpr float kProjectionWindow = 8.0f;
    const engine::SplinePath& path = *follower.path();
    if (placedOn_ != &path) PlaceGates(path);
    // The cursors step both ways, so a runner set back on the track finds its gates again. Gates
    // are compared by their last measured distance, hence the slack: at 50, those below 49 are
    // skipped.
    const float here = path.DistanceAtPercent(follower.percent());
    while (cursor_ < gates_.size() && gates_[cursor_].distance < here - kDrift) ++cursor_;
    while (cursor_ > 0 && gates_[cursor_ - 1].distance >= here - kDrift) --cursor_;
    // Obstacles stand still; those further behind than any gate's guard are passed for good.
    while (obstacleCursor_ < obstacles_.size() &&
           obstacles_[obstacleCursor_].distance < here - guardDepth)
        ++obstacleCursor_;
    while (obstacleCursor_ > 0 && obstacles_[obstacleCursor_ - 1].distance >= here - guardDepth)
        --obstacleCursor_;
    here_ = here;
    window_.clear();
    float reach = within;
    for (size_t i = cursor_; i < gates_.size() && gates_[i].distance - here <= reach + kDrift;
         ++i) {
        TrackedGate& t = gates_[i];
        game::Gate* gate = t.gate.get();
        if (!gate || !gate->isGateActive || !gate->object().activeInHierarchy()) continue;
        // A gate that stands still is where it was on the track (most gates do).
        const engine::Vector3 at = gate->transform().position();
        // Exact comparison is enough, since a gate at rest returns the same numbers. The measured
        // flag covers the first look, when there is no earlier position to compare with.
        if (!t.measured || at.x != t.at.x || at.y != t.at.y || at.z != t.at.z) {
            t.percent = path.ProjectNear(at, t.percent, kProjectionWindow);
            t.distance = path.DistanceAtPercent(t.percent);
            t.lateral = path.Lateral(at, t.percent);
            t.at = at;
            t.measured = true;
        }
        const float distance = t.distance - here;
        // Tested on the fresh distance, as the loop condition saw the older one. A gate level with
        // the runner counts as passed.
        if (distance <= 0 || distance > within) continue;
        // Were rowDepth 2, a gate 20 ahead would cut the reach to 22, and the loop would end at
        // the first stored distance more than 23 ahead.
        if (nearestRow) reach = std::min(reach, distance + rowDepth);
        window_.push_back({{gate, t.lateral, distance}, t.order});
    }
    // In the scene's order, as a look over every gate finds them: equal gates are drawn between
    // in that order.
    std::sort(window_.begin(), window_.end(),
              [](const Ahead& a, const Ahead& b) { return a.order < b.order; });
    ahead_.clear();
    for (const Ahead& a : window_) ahead_.push_back(a.choice);
}

// Weighs the gates of the nearest row and returns a copy of the best, or nothing without a runner
// or gates. The pointers in best_ lead into ahead_, so ahead_ must not change before the copy is
// made.
std::optional<GateChoice> GateSteering::Choose(engine::Engine& engine) {
    const engine::SplineFollower* follower = Runner(engine);
    if (!follower) return std::nullopt;
    GatesAhead(*follower, std::numeric_limits<float>::infinity(), true);
    if (ahead_.empty()) return std::nullopt;
    const float offset = follower->motionOffset.x;
    const float nearest =
        std::min_element(ahead_.begin(), ahead_.end(), [](const auto& a, const auto& b) {
            return a.distance < b.distance;
        })->distance;

    const int64_t value = Value();
    const auto preferred = seekFailure ? &PreferredToFail : &Preferred;

    // Best first; among equals the nearer lane, then a draw.
    best_.clear();
    for (GateChoice& c : ahead_) {
        if (c.distance > nearest + rowDepth) continue;
        Weigh(c, here_, value);
        if (best_.empty() || preferred(c, *best_.front())) {
            best_.assign(1, &c);
        } else if (!preferred(*best_.front(), c)) {
            // Ties go to the nearer lane. From offset 0, lanes -1 and 1 are equally far and both
            // stay in the draw; from 0.2 they are 1.2 and 0.8 away, so the second stands alone.
            const float dc = std::abs(c.lateral - offset);
            const float db = std::abs(best_.front()->lateral - offset);
            if (dc < db - 0.01f)
                best_.assign(1, &c);
            else if (dc <= db + 0.01f)
                best_.push_back(&c);
        }
    }
    // draws_ advances on a real tie and not otherwise, so rows with one clear winner don't shift
    // later draws.
    const GateChoice& best =
        best_.size() == 1 ? *best_.front() : *best_[static_cast<size_t>(draws_() % best_.size())];
    if (skill_ == Skill::Perfect || seekFailure) return best;
    return MissOrTake(nearest, best, offset);
}

int64_t GateSteering::Value() const {
    const game::Player* player = player_.get();
    const game::IntScriptableData* data = player ? player->playerEvolutionUnitData.get() : nullptr;
    return data ? data->Value() : 0;
}

// Looks at the first live obstacle before the chosen gate, or on the whole track ahead without a
// choice. Its lane is returned if the hit would bring the value to 0 or below. If it would not,
// the search ends there, even when a later obstacle could do it.
std::optional<float> GateSteering::FailingObstacleLane(const std::optional<GateChoice>& choice) {
    const int64_t value = Value();
    const float gate = choice ? here_ + choice->distance : std::numeric_limits<float>::infinity();
    for (size_t i = obstacleCursor_; i < obstacles_.size(); ++i) {
        const TrackedObstacle& t = obstacles_[i];
        if (t.distance >= gate) break;
        if (t.distance <= here_) continue;
        const game::Obstacle* obstacle = t.obstacle.get();
        if (!obstacle || !obstacle->isObstacleActive || !obstacle->object().activeInHierarchy())
            continue;
        if (AfterHit(value, obstacle->unitMalus, canBeNegative_) > 0) return std::nullopt;
        return t.lateral;
    }
    return std::nullopt;
}

// Needs a Runner call that succeeded, because controller_ is dereferenced unchecked. The dodge
// below refills ahead_, which is harmless to the choice as long as the caller passes its own copy.
float GateSteering::TargetLateral(const engine::SplineFollower& follower,
                                  const std::optional<GateChoice>& choice) {
    const game::PlayerController& controller = *controller_;
    // The two limits are sorted because std::clamp needs its low bound first, whichever sign the
    // left side has.
    const float lo = std::min(controller.furthestLeftOffset, controller.furthestRightOffset);
    const float hi = std::max(controller.furthestLeftOffset, controller.furthestRightOffset);
    if (!choice || !choice->gate) return std::clamp(0.0f, lo, hi);
    // A missed row is run through, not dodged.
    if (seekFailure || missingRow_ || choice->gate->_gateParameters._gateAction != Action::REMOVE)
        return std::clamp(choice->lateral, lo, hi);
    // Every gate of the row is a REMOVE: look for the lane farthest from all of them.
    GatesAhead(follower, choice->distance + rowDepth, false);
    float bestLane = choice->lateral, bestClearance = -1;
    const float offset = follower.motionOffset.x;
    constexpr int kLanes = 16;
    // Tries 17 lanes, both edges included. With limits -2 and 2, REMOVE gates at -1 and 1 and the
    // runner at 0, the lanes -2, 0 and 2 are all 1 clear, and 0 wins as the nearest.
    for (int i = 0; i <= kLanes; ++i) {
        const float lane = lo + (hi - lo) * static_cast<float>(i) / kLanes;
        float clearance = std::numeric_limits<float>::max();
        for (const GateChoice& g : ahead_)
            clearance = std::min(clearance, std::abs(lane - g.lateral));
        // Of equally clear lanes, the one nearest the runner.
        const bool nearer = std::abs(lane - offset) < std::abs(bestLane - offset);
        if (clearance > bestClearance + 0.01f ||
            (std::abs(clearance - bestClearance) <= 0.01f && nearer)) {
            bestClearance = clearance;
            bestLane = lane;
        }
    }
    // A gap narrower than dodgeClearance is not tried; the runner then takes the chosen gate, the
    // least harmful of the row.
    return bestClearance >= dodgeClearance ? bestLane : std::clamp(choice->lateral, lo, hi);
}

std::optional<float> GateSteering::FingerVelocity(engine::Engine& engine, float dt) {
    // Equal gates are drawn between only while the runner is equally near both: the first
    // move towards one makes it the nearer, so the choice holds from then on.
    last_ = Choose(engine);
    // Choose returns nothing both without a runner and without gates, so the runner is asked for
    // again: the first case gives no finger speed, the second steers to the middle.
    const engine::SplineFollower* follower = Runner(engine);
    if (!follower) {
        last_.reset();
        return std::nullopt;
    }
    float target = TargetLateral(*follower, last_);
    // When failing is the aim, a deadly obstacle before the gate takes the place of the gate's
    // lane.
    if (seekFailure)
        if (const std::optional<float> obstacle = FailingObstacleLane(last_)) target = *obstacle;
    lastTarget_ = target;
    const float error = target - follower->motionOffset.x;
    const float perScreen =
        game::SteeringResponse::OffsetPerScreen(controller_->steeringSensitivity(), dt);
    // Inside the deadband the finger rests, which avoids small swings about the target. The second
    // test also guards the division below.
    if (std::abs(error) < deadband || perScreen <= 0) return 0.0f;
    // The speed grows with the error up to a cap. Were gain 5 and the cap 4, an error of 0.5 would
    // give 2.5 and an error of 2 would give 4 instead of 10.
    const float lateralSpeed = std::clamp(gain * error, -maxLateralSpeed, maxLateralSpeed);
    return lateralSpeed / perScreen;
}

// The finger speed that matches maxLateralSpeed, so for the same dt and sensitivity FingerVelocity
// stays within it. It is empty without a runner or when the finger would move nothing.
std::optional<float> GateSteering::FingerSpeedLimit(engine::Engine& engine, float dt) {
    if (!Runner(engine)) return std::nullopt;
    const float perScreen =
        game::SteeringResponse::OffsetPerScreen(controller_->steeringSensitivity(), dt);
    if (perScreen <= 0) return std::nullopt;
    return maxLateralSpeed / perScreen;
}

}  // namespace app
