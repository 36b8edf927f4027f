// CoinsPool: the scene's coins and the bursts that throw them. A burst credits its amount at once
// (saved, the money events fire) without moving the shown money; the coins it throws share the
// amount and each adds its share to the shown money when it reaches the money counter, so the
// counter climbs coin by coin to the saved amount.
//
// The pool is filled once, at its creation, and never grows. A burst throws as many coins as it
// asks for when the queue holds them, and otherwise as many as it holds; the last coin thrown
// carries what the shares leave over, so the coins always carry the whole amount. With no coin to
// throw (or a count of 0 or less) the shown money takes the whole amount at once.
//
//   CoinsPool::Instance().SpawnCoinsAt(point, payout, 12, {}, aim, 3, 5);
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "game/framework/Singleton.h"

namespace game {

class Coin3D;

// Coins ready to be thrown, oldest first. Its room is set when the pool fills it, so taking and
// giving back coins during play allocates nothing.
class CoinQueue {
public:
    void Reserve(size_t capacity);
    // At the back; grows only past the room reserved.
    void Enqueue(Coin3D& coin);
    // The front coin, or nullptr when the queue is empty.
    Coin3D* Dequeue();
    // Forgets coins destroyed while queued, so size() counts coins that can be thrown.
    void DropDestroyed();
    [[nodiscard]] size_t size() const { return count_; }
    [[nodiscard]] bool empty() const { return count_ == 0; }

private:
    std::vector<engine::Ref<Coin3D>> ring_;
    size_t head_ = 0;
    size_t count_ = 0;
};

class CoinsPool : public Singleton<CoinsPool> {
public:
    // Sideways spread of a burst: at most this much of the aim's right axis either side.
    static constexpr float kSpread = 0.15f;
    // Coins but the last start up to this far from the burst's point.
    static constexpr float kScatterRadius = 0.5f;

    // The coin model, with a Coin3D on its root.
    engine::Ref<engine::Prefab> coinTemplate;
    // Parent of the coins made at creation.
    engine::Ref<engine::SceneObject> coinsHolder;
    int poolCount = 20;
    CoinQueue availableCoins;

    // Makes poolCount coins under coinsHolder and queues them (each hides itself).
    void OnCreate() override;

    // Credits moneyAmount (MoneyManager::AddMoney, not a bonus, the shown money left behind),
    // then throws up to coinsCountTarget coins from around spawnPos, along playerTransform's
    // forward axis spread a little along its right axis, each with a strength drawn from
    // [minStrength, maxStrength]. `force` is not used. Announces EconomyEvents::coinsThrown,
    // also when no coin could be thrown (a count of 0).
    void SpawnCoinsAt(engine::Vector3 spawnPos, int moneyAmount, int coinsCountTarget,
                      engine::Vector3 force, const engine::Transform& playerTransform,
                      float minStrength, float maxStrength);
    // Credits moneyAmount like SpawnCoinsAt and throws one coin with exactly these values
    // (`parent` is not used: a thrown coin stands at the scene root). With no coin queued the
    // shown money takes the amount at once.
    void SpawnCoinAt(engine::Vector3 spawnPos, engine::Quaternion spawnRot, int moneyAmount,
                     engine::Vector3 force, float strength, engine::SceneObject* parent);
    // Puts a coin back at the end of the queue.
    void EnqueueCoin(Coin3D& coin);

private:
    // The shown money takes what no coin will bring.
    static void ShowAtOnce(int moneyAmount);
};

}  // namespace game
