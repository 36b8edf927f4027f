// Pooled particles: a spawn places an instance of the template under the spawner at its point,
// the instance goes back to its pool when its effect stops, and the next spawn reuses it. The
// pool reference asset is filled by the setter on the pool's object.
#include <gtest/gtest.h>

#include "engine/core/ObjectPool.h"
#include "game/DataBankFixture.h"
#include "game/presentation/ObjectPoolRef.h"
#include "game/presentation/ObjectPoolRefSetter.h"
#include "game/presentation/ParticleSpawner.h"

namespace {

using game::ParticleSpawner;

class ParticleSpawnerTest : public testing_support::DataBankTest {
protected:
    // A one-burst effect that is over in a quarter of a second.
    engine::Prefab burst{"Burst", [](engine::SceneObject& root) {
                             auto& fx = root.AddComponent<engine::ParticleEffect>();
                             fx.loop = false;
                             fx.duration = 0.1f;
                             fx.startLifetime = 0.25f;
                             fx.emissionRate = 0;
                             fx.bursts = {{0, 5}};
                             root.AddComponent<game::PoolableParticle>();
                         }};
};

TEST_F(ParticleSpawnerTest, AStoppedEffectGoesBackToItsPoolAndIsReused) {
    engine::SceneObject& at = Create("Spawner");
    at.transform().SetPosition({2, 0, 4});
    auto& spawner = at.AddComponent<ParticleSpawner>();
    spawner.particlePrefab = &burst;

    engine::SceneObject* first = spawner.Spawn();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Burst_0");
    EXPECT_EQ(first->transform().parent(), &at.transform());
    EXPECT_VEC_NEAR(first->transform().position(), engine::Vector3(2, 0, 4), 1e-5f);
    engine::ObjectPool& pool = engine::ObjectPool::For(burst);
    EXPECT_EQ(pool.object().name, "Burst Pool");
    Step(2);
    EXPECT_TRUE(first->GetComponent<engine::ParticleEffect>()->isPlaying());

    StepSeconds(0.5f);
    EXPECT_FALSE(first->activeSelf()) << "released when its effect stopped";
    EXPECT_EQ(pool.availableCount(), 1u);

    engine::SceneObject* second = spawner.Spawn({0, 1, 0});
    EXPECT_EQ(second, first);
    EXPECT_EQ(pool.instanceCount(), 1u);
    EXPECT_VEC_NEAR(second->transform().position(), engine::Vector3(0, 1, 0), 1e-5f);
    Step(2);
    EXPECT_TRUE(second->GetComponent<engine::ParticleEffect>()->isPlaying()) << "plays again";
}

TEST_F(ParticleSpawnerTest, TheSetterPointsItsAssetAtThePoolOnItsObject) {
    auto& ref = MakeAsset<game::ObjectPoolRef>("BurstPool");
    EXPECT_FALSE(ref.objectPool);
    engine::ObjectPool* pool = nullptr;
    {
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& holder = Create("Bursts");
        pool = &holder.AddComponent<engine::ObjectPool>();
        pool->prefab = &burst;
        holder.AddComponent<game::ObjectPoolRefSetter>().objectPoolRef = &ref;
    }
    EXPECT_EQ(ref.objectPool.get(), pool);
    engine.DestroyImmediate(pool->object());
    EXPECT_FALSE(ref.objectPool) << "reads empty once the pool is gone";
}

}  // namespace
