/*
 * Forwards a wired Burst call to the scene's CoinsPool, which credits the amount before it throws;
 * the zero vector fills a parameter the pool ignores.
 */
#include "game/economy/CoinBurst.h"

#include "game/economy/CoinsPool.h"

namespace game {

void CoinBurst::Burst(int amount) {
    const engine::Vector3 from = spawnPoint->transform().position();
    const engine::Transform& aim = directionTransform->transform();
    CoinsPool::Instance().SpawnCoinsAt(from, amount, coinsCount, engine::Vector3::zero(), aim,
                                       minStrength, maxStrength);
}

}  // namespace game
