/*
 * Turns the first contact by the player into two value changes in a row, a proportional hit and a
 * fixed malus, then announces the total loss. The value is read before and after both, so the
 * announcement carries what was really taken.
 */
#include "game/run/Obstacle.h"

#include <limits>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "game/run/EvolutionUnitManager.h"
#include "game/run/Player.h"
#include "game/run/RunEvents.h"

namespace game {

int Obstacle::MalusChange(int malus) noexcept {
    if (malus == std::numeric_limits<int>::min()) return std::numeric_limits<int>::max();
    return -malus;
}

void Obstacle::OnCreate() {
    myAnimator->SetFloat("offset", engine::Random::Range(0.0f, 2.0f));
}

void Obstacle::OnTriggerEnter(engine::Collider& other) {
    if (!other.object().CompareTag(kPlayerTag) || !isObstacleActive) return;
    isObstacleActive = false;
    onHit.Invoke();
    EvolutionUnitManager& manager = EvolutionUnitManager::Instance();
    const int before = manager.playerEvolutionUnitData->Value();
    manager.ObstacleHit(negativeColor);
    manager.UpdateEvolutionUnit(MalusChange(unitMalus), negativeColor);
    const float lateral = Player::RunnerLateral(transform().position());
    const int after = manager.playerEvolutionUnitData->Value();
    // The loss is measured: a value going from 50 to 43 reports 7, whatever unitMalus says.
    const RunEvents::ObstacleHit hit{after, unitMalus, lateral, before - after};
    RunEvents::obstacleHit().Invoke(hit);
}

}  // namespace game
