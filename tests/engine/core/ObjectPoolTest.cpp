// Object pools: spawning, despawning, a full pool, and finding the pool of a template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
// Records the object's name as it is during OnCreate, which shows whether a pool names an instance
// before its components are created, and counts how often it is enabled.
struct EnableCounter : Component {
    int enables = 0;
    std::string nameAtCreation;
    void OnCreate() override { nameAtCreation = object().name; }
    void OnEnable() override { ++enables; }
};
}  // namespace

class Pools : public EngineTest {
protected:
    // The scale differs from 1 so that a test can tell whether it survives reuse under another
    // parent.
    Prefab spark{"Spark", [](SceneObject& root) {
                     root.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
                     root.AddComponent<EnableCounter>();
                 }};
};

TEST_F(Pools, DespawnedInstanceComesBackUnderTheNewParentAtTheNewPlace) {
    ObjectPool& pool = ObjectPool::For(spark);
    EXPECT_EQ(pool.object().name, "Spark Pool");
    EXPECT_EQ(&ObjectPool::For(spark), &pool);

    auto& first = Create("first");
    auto& second = Create("second");
    // Moved and turned, so that world and local coordinates differ beneath it. A spawn that stored
    // its place as a local one would fail the checks below.
    second.transform().SetPosition({10, 0, 0});
    second.transform().SetRotation(Quaternion::Euler(0, 90, 0));

    SceneObject* a = pool.Spawn(&first.transform(), {1, 2, 3}, Quaternion::identity());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "Spark_0");
    EXPECT_EQ(a->GetComponent<EnableCounter>()->nameAtCreation, "Spark_0");
    EXPECT_EQ(a->transform().parent(), &first.transform());
    EXPECT_VEC_NEAR(a->transform().position(), Vector3(1, 2, 3), 1e-5f);

    pool.Despawn(*a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.availableCount(), 1u);
    pool.Despawn(*a);  // twice is once
    EXPECT_EQ(pool.availableCount(), 1u);

    Quaternion turn = Quaternion::Euler(0, 45, 0);
    SceneObject* b = pool.Spawn(&second.transform(), {4, 5, 6}, turn);
    EXPECT_EQ(b, a);
    EXPECT_TRUE(b->activeInHierarchy());
    // One enable for each of the two spawns: despawning deactivates the object, and the second
    // spawn activates it again.
    EXPECT_EQ(b->GetComponent<EnableCounter>()->enables, 2);
    EXPECT_EQ(b->transform().parent(), &second.transform());
    EXPECT_VEC_NEAR(b->transform().position(), Vector3(4, 5, 6), 1e-4f);
    EXPECT_TRUE(b->transform().rotation() == turn);
    // The scale is still the template's own after the change of parent.
    EXPECT_VEC_NEAR(b->transform().localScale(), Vector3(0.5f, 0.5f, 0.5f), 1e-6f);

    // The first instance is still in use, so this one has to be built and takes the next number.
    // Without a parent argument it becomes a root object.
    SceneObject* c = pool.Spawn({0, 0, 0});
    EXPECT_NE(c, a);
    EXPECT_EQ(c->name, "Spark_1");
    EXPECT_EQ(c->transform().parent(), nullptr);
    EXPECT_EQ(pool.instanceCount(), 2u);
}

TEST_F(Pools, FullPoolWarnsAndSpawnsNothingUntilAnInstanceIsFree) {
    ObjectPool& pool = ObjectPool::For(spark);
    pool.capacity = 1;
    SceneObject* a = pool.Spawn({0, 0, 0});
    ASSERT_NE(a, nullptr);
    {
        LogCapture capture;
        EXPECT_EQ(pool.Spawn({0, 0, 0}), nullptr);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                                     "Not enough capacity in pool to instantiate : Spark"));
    }
    EXPECT_EQ(pool.instanceCount(), 1u);
    pool.Despawn(*a);
    // With the limit still at 1, the freed instance is handed out again instead of a new one being
    // built.
    EXPECT_EQ(pool.Spawn({0, 0, 0}), a);

    // An instance destroyed elsewhere leaves the pool and makes room.
    engine.Destroy(*a);
    // The step lets the destruction take effect before the count is read.
    Step();
    EXPECT_EQ(pool.instanceCount(), 0u);
    SceneObject* b = pool.Spawn({0, 0, 0});
    ASSERT_NE(b, nullptr);
    // Numbers are not reused: the pool is empty again, yet the new instance is Spark_1 and not
    // Spark_0.
    EXPECT_EQ(b->name, "Spark_1");
}

TEST_F(Pools, InstancesFindTheirWayBackToTheirOwnPool) {
    // A template without a build function can be spawned too.
    Prefab smoke{"Smoke", nullptr};
    SceneObject* s = ObjectPool::For(spark).Spawn({0, 0, 0});
    SceneObject* m = ObjectPool::For(smoke).Spawn({0, 0, 0});
    EXPECT_EQ(ObjectPool::OwnerOf(*m), &ObjectPool::For(smoke));
    // Release is given no pool and finds the owner from the instance, so the counts below show
    // that it went back to spark's pool and not to smoke's.
    EXPECT_TRUE(ObjectPool::Release(*s));
    EXPECT_FALSE(s->activeSelf());
    EXPECT_EQ(ObjectPool::For(spark).availableCount(), 1u);
    EXPECT_EQ(ObjectPool::For(smoke).availableCount(), 0u);

    auto& stranger = Create("stranger");
    // An object that no pool owns is answered with false, whereas handing it straight to a pool's
    // Despawn logs one error. It stays active either way.
    EXPECT_FALSE(ObjectPool::Release(stranger));
    LogCapture capture;
    ObjectPool::For(smoke).Despawn(stranger);
    EXPECT_TRUE(stranger.activeSelf());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(Pools, DesignerPlacedPoolIsTheOneFoundForItsTemplate) {
    auto& placed = Create("Damage numbers").AddComponent<ObjectPool>();
    // Setting the template pointer is enough for the lookup to find this component; For then makes
    // no pool of its own.
    placed.prefab = &spark;
    EXPECT_EQ(&ObjectPool::For(spark), &placed);
    // A pool without a template throws on Spawn, unlike a full one, which returns null.
    placed.prefab = nullptr;
    EXPECT_THROW(placed.Spawn({0, 0, 0}), NullReferenceError);
}

TEST_F(Pools, PrewarmMakesInstancesWaitingUnderTheParentUpToItsCapacity) {
    struct Case {
        int capacity;
        int waitingBefore;  // despawned before the prewarm
        int count;
        size_t waiting;
    };
    // The count is a level to fill up to, not a number to add. With 2 waiting, a prewarm of 3
    // makes 1; with 4 waiting it makes none. Capacity 2 cuts 3 down to 2, while capacity 0 sets no
    // limit.
    for (const Case& c : {Case{0, 0, 3, 3}, Case{0, 2, 3, 3}, Case{0, 4, 3, 4}, Case{2, 0, 3, 2},
                          Case{0, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << ", " << c.waitingBefore
                                        << " waiting, prewarm " << c.count);
        auto& holder = Create("PoolHolder");
        ObjectPool& pool = holder.AddComponent<ObjectPool>();
        pool.prefab = &spark;
        pool.capacity = c.capacity;
        std::vector<SceneObject*> out;
        // All are spawned before any is despawned, because despawning inside this loop would hand
        // out the same instance each time.
        for (int i = 0; i < c.waitingBefore; ++i) out.push_back(pool.Spawn({0, 0, 0}));
        for (SceneObject* o : out) pool.Despawn(*o);
        auto& point = Create("Point");
        point.transform().SetPosition({1, 2, 3});

        LogCapture log;  // a prewarm stopped by the capacity says nothing
        pool.Prewarm(c.count, &point.transform());
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        EXPECT_EQ(pool.availableCount(), c.waiting);
        EXPECT_EQ(pool.instanceCount(), c.waiting);
        // Only the new instances are placed under the point. In the second case that is 3 - 2 = 1
        // child, as the two earlier ones were spawned without a parent.
        const size_t made = c.waiting - static_cast<size_t>(c.waitingBefore);
        ASSERT_EQ(static_cast<size_t>(point.transform().childCount()), made);
        for (int i = 0; i < point.transform().childCount(); ++i) {
            SceneObject& o = point.transform().GetChild(i).object();
            EXPECT_FALSE(o.activeSelf());
            EXPECT_TRUE(pool.Owns(o));
            EXPECT_VEC_NEAR(o.transform().position(), Vector3(1, 2, 3), 1e-5f);
        }
        if (c.waiting > 0) {
            // This succeeds at capacity 2 with 2 instances as well, since the limit concerns
            // building and not reuse.
            EXPECT_NE(pool.Spawn(&point.transform(), {0, 0, 0}, Quaternion::identity()), nullptr);
            EXPECT_EQ(pool.instanceCount(), c.waiting) << "a spawn takes a waiting one";
        }
        // Removed at once, without a step, so that the next case does not start beside this one's
        // pool and children.
        engine.DestroyImmediate(holder);
        engine.DestroyImmediate(point);
    }
}
