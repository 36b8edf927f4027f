// Field and operation names are the C++ member names, so content reads like the code.
#include "game/economy/CoinTypes.h"

#include "game/economy/Coin3D.h"
#include "game/economy/CoinBurst.h"
#include "game/economy/CoinsPool.h"
#include "game/economy/CoinsUIExplosion.h"

namespace game {

void RegisterCoinTypes(engine::TypeRegistry& r) {
    // Each Required() applies to the field named just before it; poolCount has none, so content
    // may leave it out.
    r.AddComponent<CoinsPool>("CoinsPool")
        .Field("coinTemplate", &CoinsPool::coinTemplate)
        .Required()
        .Field("coinsHolder", &CoinsPool::coinsHolder)
        .Required()
        .Field("poolCount", &CoinsPool::poolCount);
    // Content sets only moneyData here. The amount a coin carries is handed to it by each throw,
    // so it is no field of the content, and neither are the camera, the physics body and the
    // flight's state.
    r.AddComponent<Coin3D>("Coin3D").Field("moneyData", &Coin3D::moneyData).Required();
    using B = CoinBurst;
    r.AddComponent<B>("CoinBurst")
        .Field("spawnPoint", &B::spawnPoint)
        .Required()
        .Field("directionTransform", &B::directionTransform)
        .Required()
        .Field("coinsCount", &B::coinsCount)
        .Field("minStrength", &B::minStrength)
        .Field("maxStrength", &B::maxStrength)
        .Operation("Burst", &B::Burst);
    r.AddComponent<CoinsUIExplosionChild>("CoinsUIExplosionChild");
    r.AddComponent<CoinsUIExplosion>("CoinsUIExplosion").Field("childs", &CoinsUIExplosion::childs);
}

}  // namespace game
