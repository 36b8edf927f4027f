#include "app/bot/GateSteering.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Random.h"
#include "engine/track/SplineFollower.h"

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

}  // namespace

bool GateSteering::Better(const game::Gate& a, const game::Gate& b) {
    const Action actionA = a._gateParameters._gateAction, actionB = b._gateParameters._gateAction;
    if (Rank(actionA) != Rank(actionB)) return Rank(actionA) > Rank(actionB);
    if (actionA == Action::REMOVE) return a.gateValue < b.gateValue;
    return a.gateValue > b.gateValue;
}

std::optional<GateChoice> GateSteering::Choose(engine::Engine& engine) const {
    const engine::SplineFollower* follower = MainFollower(engine);
    const engine::SplinePath* path = follower ? follower->path() : nullptr;
    if (!path) return std::nullopt;
    const float here = path->DistanceAtPercent(follower->percent());
    const float offset = follower->motionOffset.x;

    std::vector<GateChoice> ahead;
    for (game::Gate* gate : engine.FindObjectsOfType<game::Gate>()) {
        if (!gate->isGateActive) continue;
        const engine::Vector3 at = gate->transform().position();
        const double percent = path->Project(at);
        const float distance = path->DistanceAtPercent(percent) - here;
        if (distance <= 0) continue;
        const engine::SplineSample s = path->Evaluate(percent);
        ahead.push_back({gate, engine::Vector3::Dot(at - s.position, s.right()), distance});
    }
    if (ahead.empty()) return std::nullopt;
    const float nearest =
        std::min_element(ahead.begin(), ahead.end(), [](const auto& a, const auto& b) {
            return a.distance < b.distance;
        })->distance;
    std::erase_if(ahead, [&](const GateChoice& c) { return c.distance > nearest + rowDepth; });

    // Best first; among equals the nearer lane, then a draw.
    std::vector<GateChoice*> best;
    for (GateChoice& c : ahead) {
        if (best.empty() || Better(*c.gate, *best.front()->gate)) {
            best = {&c};
        } else if (!Better(*best.front()->gate, *c.gate)) {
            const float dc = std::abs(c.lateral - offset);
            const float db = std::abs(best.front()->lateral - offset);
            if (dc < db - 0.01f)
                best = {&c};
            else if (dc <= db + 0.01f)
                best.push_back(&c);
        }
    }
    if (best.size() == 1) return *best.front();
    return *best[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(best.size())))];
}

float GateSteering::TargetLateral(engine::Engine& engine, const std::optional<GateChoice>& choice,
                                  const SteeringModel& steering) const {
    const float lo = std::min(steering.left, steering.right);
    const float hi = std::max(steering.left, steering.right);
    if (!choice || !choice->gate) return std::clamp(0.0f, lo, hi);
    if (choice->gate->_gateParameters._gateAction != Action::REMOVE)
        return std::clamp(choice->lateral, lo, hi);
    // Every gate of the row is a REMOVE: look for the lane farthest from all of them.
    const engine::SplineFollower* follower = MainFollower(engine);
    const engine::SplinePath* path = follower->path();
    std::vector<float> row;
    const float here = path->DistanceAtPercent(follower->percent());
    for (game::Gate* gate : engine.FindObjectsOfType<game::Gate>()) {
        if (!gate->isGateActive) continue;
        const engine::Vector3 at = gate->transform().position();
        const double percent = path->Project(at);
        const float distance = path->DistanceAtPercent(percent) - here;
        if (distance <= 0 || distance > choice->distance + rowDepth) continue;
        const engine::SplineSample s = path->Evaluate(percent);
        row.push_back(engine::Vector3::Dot(at - s.position, s.right()));
    }
    float bestLane = choice->lateral, bestClearance = -1;
    constexpr int kLanes = 16;
    for (int i = 0; i <= kLanes; ++i) {
        const float lane = lo + (hi - lo) * static_cast<float>(i) / kLanes;
        float clearance = std::numeric_limits<float>::max();
        for (float g : row) clearance = std::min(clearance, std::abs(lane - g));
        // Of equally clear lanes, the one nearest the runner.
        const bool nearer = std::abs(lane - follower->motionOffset.x) <
                            std::abs(bestLane - follower->motionOffset.x);
        if (clearance > bestClearance + 0.01f ||
            (std::abs(clearance - bestClearance) <= 0.01f && nearer)) {
            bestClearance = clearance;
            bestLane = lane;
        }
    }
    return bestClearance >= dodgeClearance ? bestLane : std::clamp(choice->lateral, lo, hi);
}

std::optional<float> GateSteering::FingerVelocity(engine::Engine& engine, float dt) {
    const engine::SplineFollower* follower = MainFollower(engine);
    if (!follower || !follower->path()) {
        last_.reset();
        return std::nullopt;
    }
    // Equal gates are drawn between only while the runner is equally near both: the first
    // move towards one makes it the nearer, so the choice holds from then on.
    const std::optional<GateChoice> choice = Choose(engine);
    last_ = choice;

    const SteeringModel steering = GameSteering(engine);
    const float target = TargetLateral(engine, choice, steering);
    lastTarget_ = target;
    const float error = target - follower->motionOffset.x;
    const float perScreen = steering.OffsetPerScreen(dt);
    if (std::abs(error) < deadband || perScreen <= 0) return 0.0f;
    const float lateralSpeed = std::clamp(gain * error, -maxLateralSpeed, maxLateralSpeed);
    return lateralSpeed / perScreen;
}

}  // namespace app
