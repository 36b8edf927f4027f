/*
 * Credits a burst's money first, then hands it out as shares to queued coins, so the saved amount
 * leads and the shown one catches up. OnCreate fills a ring buffer of coin references; the two
 * spawn methods take coins from its front and EnqueueCoin returns them at the back. When no coin
 * can be had, the shown money is raised directly. Both spawn methods announce coinsThrown last,
 * after the credit and the throw.
 */
#include "game/economy/CoinsPool.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "game/economy/Coin3D.h"
#include "game/economy/EconomyEvents.h"
#include "game/economy/MoneyManager.h"

namespace game {

using engine::Vector3;

// Unrolls the ring so that the front coin lands at index 0: with 4 slots, head_ 3 and 3 coins,
// slots 3, 0, 1 become 0, 1, 2. The modulo needs the old size, so the copy must end before ring_
// is replaced.
void CoinQueue::Reserve(size_t capacity) {
    if (capacity <= ring_.size()) return;
    std::vector<engine::Ref<Coin3D>> grown(capacity);
    for (size_t i = 0; i < count_; ++i) grown[i] = ring_[(head_ + i) % ring_.size()];
    ring_ = std::move(grown);
    head_ = 0;
}

void CoinQueue::Enqueue(Coin3D& coin) {
    // In a full ring the next free slot is the front coin's, so room is made first. An empty ring
    // starts at 1, because doubling 0 would leave the modulo below dividing by zero.
    if (count_ == ring_.size()) Reserve(ring_.empty() ? 1 : ring_.size() * 2);
    ring_[(head_ + count_) % ring_.size()] = &coin;
    ++count_;
}

Coin3D* CoinQueue::Dequeue() {
    // A reference whose coin is gone is dropped and the next one tried, so nullptr means that no
    // live coin was left.
    while (count_ > 0) {
        Coin3D* coin = ring_[head_].get();
        ring_[head_].Reset();
        head_ = (head_ + 1) % ring_.size();
        --count_;
        if (coin) return coin;
    }
    return nullptr;
}

// Compacts in place and keeps the order: A, destroyed, C becomes A, C with a count of 2. kept
// never passes i, so a write can't hit an entry still to be read.
void CoinQueue::DropDestroyed() {
    size_t kept = 0;
    for (size_t i = 0; i < count_; ++i) {
        engine::Ref<Coin3D> coin = ring_[(head_ + i) % ring_.size()];
        if (coin) ring_[(head_ + kept++) % ring_.size()] = coin;
    }
    for (size_t i = kept; i < count_; ++i) ring_[(head_ + i) % ring_.size()].Reset();
    count_ = kept;
}

void CoinsPool::OnCreate() {
    const engine::Prefab& coin = *coinTemplate;
    engine::Transform& holder = coinsHolder->transform();
    // A negative poolCount cast to size_t would ask for an enormous ring; as 0 it makes an empty
    // pool, and the loop below doesn't run.
    availableCoins.Reserve(static_cast<size_t>(std::max(poolCount, 0)));
    for (int i = 0; i < poolCount; ++i) {
        engine::SceneObject& made = engine().Instantiate(coin, &holder);
        Coin3D* coin3D = made.GetComponent<Coin3D>();
        if (!coin3D) {
            // Destroyed before the throw, so the unusable object doesn't stay behind under the
            // holder.
            engine().DestroyImmediate(made);
            throw engine::NullReferenceError("CoinsPool.coinTemplate: the template '" +
                                             coinTemplate->name + "' has no Coin3D on its root");
        }
        availableCoins.Enqueue(*coin3D);
    }
}

void CoinsPool::ShowAtOnce(int moneyAmount) {
    // The asset the amount was just credited to: its Value bounds the shown money, and a pool
    // with no coin left has no coin's asset to ask.
    MoneyManager::Instance().moneyData->AddVisualValue(moneyAmount);
}

void CoinsPool::SpawnCoinsAt(Vector3 spawnPos, int moneyAmount, int coinsCountTarget,
                             Vector3 /*force*/, const engine::Transform& playerTransform,
                             float minStrength, float maxStrength) {
    // The credit comes first because AddVisualValue caps a gain at the saved Value: ShowAtOnce
    // before it would be held at the old amount.
    MoneyManager::Instance().AddMoney(moneyAmount, /*isBonus=*/false, /*updateUI=*/false);
    // Must precede size(): the loop below uses each Dequeue result unchecked, so count may include
    // live coins only.
    availableCoins.DropDestroyed();
    const int available = static_cast<int>(availableCoins.size());
    const int count = std::clamp(coinsCountTarget, 0, available);
    if (count == 0) {
        ShowAtOnce(moneyAmount);
    } else {
        // Integer division: 250 over 12 coins gives 20 each, and the last carries 250 - 220 = 30.
        // With 5 over 12 the share is 0 and the last coin brings all 5.
        const int share = moneyAmount / count;
        const Vector3 forward = playerTransform.forward();
        const Vector3 right = playerTransform.right();
        for (int i = 0; i < count; ++i) {
            const bool last = i == count - 1;
            const Vector3 scatter =
                last ? Vector3::zero() : engine::Random::insideUnitSphere() * kScatterRadius;
            // Each random draw has its own statement, which fixes their order; C++ leaves the
            // order of evaluating call arguments open.
            const engine::Quaternion rotation = engine::Random::rotation();
            const float u = engine::Random::value();
            const float strength = engine::Random::Range(minStrength, maxStrength);
            // 2u - 1 turns 0..1 into -1..1, so u = 0.75 leans the throw by 0.075 of the right
            // axis.
            const Vector3 direction = forward + right * ((2.0f * u - 1.0f) * kSpread);
            // The shares leave moneyAmount - share x count over; the last coin carries it.
            const int amount = last ? moneyAmount - share * (count - 1) : share;
            availableCoins.Dequeue()->SpawnedWithForce(spawnPos + scatter, rotation, amount,
                                                       direction, strength, nullptr);
        }
    }
    EconomyEvents::coinsThrown().Invoke({count, moneyAmount, coinsCountTarget});
}

void CoinsPool::SpawnCoinAt(Vector3 spawnPos, engine::Quaternion spawnRot, int moneyAmount,
                            Vector3 force, float strength, engine::SceneObject* /*parent*/) {
    MoneyManager::Instance().AddMoney(moneyAmount, /*isBonus=*/false, /*updateUI=*/false);
    // No DropDestroyed is needed here, since Dequeue skips destroyed coins and its result is
    // checked.
    Coin3D* coin = availableCoins.Dequeue();
    if (!coin) {
        ShowAtOnce(moneyAmount);
    } else {
        coin->SpawnedWithForce(spawnPos, spawnRot, moneyAmount, force, strength, nullptr);
    }
    EconomyEvents::coinsThrown().Invoke({coin ? 1 : 0, moneyAmount, 1});
}

void CoinsPool::EnqueueCoin(Coin3D& coin) {
    availableCoins.Enqueue(coin);
}

}  // namespace game
