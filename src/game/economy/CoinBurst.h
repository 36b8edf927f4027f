// CoinBurst: a burst of coins placed in a scene, so wiring can pay with coins: Burst(amount)
// throws coinsCount coins from spawnPoint along directionTransform's forward axis through the
// scene's CoinsPool.
//
//   {"target": {"ref": "ending/coinBurst"}, "op": "Burst", "arg": 250}
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class CoinBurst : public engine::Component {
public:
    // Where the coins start.
    engine::Ref<engine::SceneObject> spawnPoint;
    // The coins fly out along its forward axis, spread a little along its right axis.
    engine::Ref<engine::SceneObject> directionTransform;
    int coinsCount = 12;
    // The push of each coin, drawn from [minStrength, maxStrength].
    float minStrength = 3;
    float maxStrength = 5;

    // Credits `amount` and throws the coins that bring it to the money counter
    // (CoinsPool::SpawnCoinsAt).
    void Burst(int amount);
};

}  // namespace game
