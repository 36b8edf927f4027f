// Coin bursts: the money credited at once and shared among the coins thrown, a burst larger than
// the pool or with nothing to throw, a single coin, the tumble and the eased flight to the money
// counter's icon, the counter climbing coin by coin to the saved money and never past it, coins
// thrown again, a change of camera mid-flight, coins with nowhere to fly to, and the ending's
// payout paid with coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/DataBankFixture.h"
#include "game/economy/Coin3D.h"
#include "game/economy/CoinBurst.h"
#include "game/economy/CoinsPool.h"
#include "game/economy/EconomyEvents.h"
#include "game/economy/MoneyData.h"
#include "game/economy/MoneyManager.h"
#include "game/ending/EndingGainManager.h"
#include "game/framework/SaveData.h"
#include "game/presentation/ItemUISetter.h"

namespace {

using engine::Vector3;
using game::Coin3D;
using game::CoinsPool;
using game::EconomyEvents;

// Plays coin bursts through a small hand-built scene and compares the saved money, the shown money
// and the events raised on the way. SetUp builds the scene, but the money is loaded and the coins
// queued only in the frame that MakePool runs, so a test calls MakePool before it throws. After a
// throw the test steps frames until Flying is empty, then reads what the listeners collected in
// `shown`, `thrown` and `arrived`. Money carries over from one case of a loop to the next, so
// expected amounts are built on a `before` taken inside the loop.
class CoinsPoolTest : public testing_support::DataBankTest {
protected:
    static constexpr int kStartMoney = 1000;
    // At 1/60 s a frame the flight's progress reaches 1 in 24 frames (0.4 s).
    static constexpr int kFlightFrames = 24;

    // SaveData is handed a pointer to this store, so it has to stay alive for as long as a test
    // can load or save.
    engine::MemoryStore store;
    game::MoneyData* money = nullptr;
    engine::Prefab* coinTemplate = nullptr;
    engine::Camera* camera = nullptr;
    game::ItemUISetter* counter = nullptr;
    CoinsPool* pool = nullptr;
    engine::SceneObject* aim = nullptr;
    std::vector<EconomyEvents::CoinsThrown> thrown;
    std::vector<EconomyEvents::CoinArrived> arrived;
    // Every write of the shown money, in order.
    std::vector<float> shown;
    // Both listeners are declared after the vectors their callbacks push into, so they are
    // destroyed before those vectors are.
    engine::Listening<const EconomyEvents::CoinsThrown&> thrownListening;
    engine::Listening<const EconomyEvents::CoinArrived&> arrivedListening;

    void SetUp() override {
        DataBankTest::SetUp();
        // A fixed seed keeps the random parts of a throw the same from run to run.
        engine::Random::InitState(7);
        engine::Screen::SetSize(540, 960);
        game::SaveData::SetStore(&store);
        // Written before any frame runs, because the manager reads the save in its first frame; a
        // later write here would be missed.
        store.SetInt("MoneyData_Value", kStartMoney);
        money = &MakeAsset<game::MoneyData>("MoneyData");
        money->onVisualValueChanged.AddListener([this](float v) { shown.push_back(v); });
        coinTemplate = &MakeUnloadedAsset<engine::Prefab>("TestCoin");
        // Runs for each coin made from the template and hands it this fixture's money, so a
        // landing shows up in `shown`. The box is thin along y, which makes the coin's up axis the
        // normal of its face.
        coinTemplate->builder = [this](engine::SceneObject& root) {
            root.AddComponent<Coin3D>().moneyData = money;
            root.AddComponent<engine::BoxCollider>().size = {0.35f, 0.05f, 0.35f};
            root.AddComponent<engine::PhysicsBody>();
        };
        thrownListening.Listen(
            EconomyEvents::coinsThrown(),
            [this](const EconomyEvents::CoinsThrown& e) { thrown.push_back(e); });
        arrivedListening.Listen(
            EconomyEvents::coinArrived(),
            [this](const EconomyEvents::CoinArrived& e) { arrived.push_back(e); });

        camera = &MakeCamera("Main Camera", {0, 5, -10});
        engine::Engine::CreationScope scope(engine);
        Create("Managers").AddComponent<game::MoneyManager>().moneyData = money;
        engine::SceneObject& hud = Create("Hud");
        hud.AddComponent<engine::Canvas>();
        engine::SceneObject& label = Create("MoneyCounter", &hud.transform());
        auto& labelRect = label.AddComponent<engine::RectTransform>();
        // Anchors and pivot share the (1, 1) corner, so the label hangs from that corner of the
        // canvas and the icon's place follows from the 540 x 960 screen set above.
        labelRect.SetAnchors({1, 1}, {1, 1});
        labelRect.SetPivot({1, 1});
        labelRect.SetSizeDelta({250, 100});
        engine::SceneObject& icon = Create("Coin", &label.transform());
        auto& iconRect = icon.AddComponent<engine::RectTransform>();
        iconRect.SetSizeDelta({80, 80});
        counter = &label.AddComponent<game::ItemUISetter>();
        counter->itemData = money;
        counter->iconRect = &iconRect;
        // On a child, as in the game's Hud: the label's punch must not move the icon.
        engine::SceneObject& value = Create("Value", &label.transform());
        value.AddComponent<engine::RectTransform>();
        counter->valueText = &value.AddComponent<engine::TextLabel>();
        aim = &Create("Aim");
        aim->transform().SetPosition({0, 1, 0});
        aim->transform().SetEulerAngles({-45, 180, 0});
    }

    engine::Camera& MakeCamera(const std::string& name, Vector3 at) {
        // Every camera made here gets the main camera tag, so a test that adds a second one must
        // switch the first off to make the choice of main camera plain.
        engine::SceneObject& o = Create(name);
        o.tag = engine::Camera::MainCameraTag;
        o.transform().SetPosition(at);
        o.transform().SetEulerAngles({20, 0, 0});
        return o.AddComponent<engine::Camera>();
    }
    // The pool, made and run for a frame (the money loaded, the coins queued).
    CoinsPool& MakePool(int count = 20) {
        {
            engine::Engine::CreationScope scope(engine);
            engine::SceneObject& holder = Create("Coins");
            // `pool` points at the latest pool only. A test that loops over pool sizes destroys
            // the current one before it calls this again.
            pool = &Create("Pool").AddComponent<CoinsPool>();
            pool->coinTemplate = coinTemplate;
            pool->coinsHolder = &holder;
            pool->poolCount = count;
        }
        Step();
        // Loading the save writes the shown money once; dropping that write lets a test read
        // `shown` as the work of its own burst.
        shown.clear();
        return *pool;
    }
    // An ending stage paying through a burst of 4 coins from its own place along the aim.
    game::EndingGainManager& MakePayingStage() {
        // The stage serves as its own spawn point. With 4 coins a gain of 120 is carried as 30 a
        // coin, with no remainder.
        engine::SceneObject& stage = Create("Stage");
        auto& burst = stage.AddComponent<game::CoinBurst>();
        burst.spawnPoint = &stage;
        burst.directionTransform = aim;
        burst.coinsCount = 4;
        auto& gain = stage.AddComponent<game::EndingGainManager>();
        gain.coinBurst = &burst;
        return gain;
    }
    void Burst(int amount, int coins) {
        // Every burst leaves from (0, 1, 0); the checks on where coins start rely on that point.
        pool->SpawnCoinsAt({0, 1, 0}, amount, coins, Vector3::zero(), aim->transform(), 2, 3);
    }
    // The coins thrown and not arrived yet, in the order they were thrown.
    std::vector<Coin3D*> Flying() const {
        std::vector<Coin3D*> out;
        // inFlight holds from the throw to the arrival, the tumble included: right after a burst
        // the coins are listed here while their bodies are still moved by physics.
        for (Coin3D* c : engine.ComponentsOfType<Coin3D>())
            if (c->inFlight()) out.push_back(c);
        return out;
    }
    // Also true when nothing was thrown, so tests check how many coins left before they wait on
    // this.
    bool AllArrived() const { return Flying().empty(); }
    // Where the counter's icon is, flown to through `cam`.
    Vector3 Target(const engine::Camera& cam) const {
        // The icon's position serves as a screen point, and the depth sets how far in front of the
        // camera the coin ends. The result depends on the camera, so two cameras give two targets
        // for the same icon.
        const engine::Vector2 p = counter->iconRect->position();
        return cam.ScreenToWorldPoint({p.x, p.y, Coin3D::kTargetDepth});
    }
};

// `shares` lists what each coin carries in the order thrown. Each coin gets the whole part of
// amount / coins and the last one also takes the remainder.
struct ShareCase {
    int amount;
    int coins;
    std::vector<int> shares;
};

TEST_F(CoinsPoolTest, ABurstCreditsAtOnceAndItsCoinsBringTheWholeAmountToTheCounter) {
    // 100 over 3 gives 33, 33 and 100 - 66 = 34. Division truncates toward zero, so -100 gives
    // -33, -33 and -34, and the shares still add up to the amount. A single coin has nothing to
    // split.
    const ShareCase cases[] = {
        {100, 3, {33, 33, 34}},
        {-100, 3, {-33, -33, -34}},
        {7, 2, {3, 4}},
        {250, 1, {250}},
    };
    MakePool();
    for (const ShareCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount) + " over " + std::to_string(c.coins));
        const int before = money->Value();
        thrown.clear();
        arrived.clear();
        shown.clear();

        Burst(c.amount, c.coins);

        EXPECT_EQ(money->Value(), before + c.amount) << "credited at once";
        EXPECT_EQ(store.GetInt("MoneyData_Value"), before + c.amount);
        EXPECT_TRUE(shown.empty()) << "the counter waits for the coins";
        const std::vector<Coin3D*> flying = Flying();
        ASSERT_EQ(flying.size(), c.shares.size());
        std::vector<int> carried;
        for (Coin3D* coin : flying) carried.push_back(coin->moneyAmount);
        EXPECT_EQ(carried, c.shares);
        EXPECT_EQ(flying.back()->transform().position(), (Vector3{0, 1, 0}))
            << "the last coin starts exactly at the burst's point";
        // Coins other than the last may be scattered, up to half a unit from the point; the small
        // extra only absorbs float rounding.
        for (Coin3D* coin : flying)
            EXPECT_LE(Vector3::Distance(coin->transform().position(), {0, 1, 0}), 0.5f + 1e-5f);
        ASSERT_EQ(thrown.size(), 1u);
        EXPECT_EQ(thrown[0].count, c.coins);
        EXPECT_EQ(thrown[0].amount, c.amount);
        EXPECT_EQ(thrown[0].requested, c.coins);

        ASSERT_GT(StepUntil([this] { return AllArrived(); }), 0);

        // The counter climbed one share at a time and ends on the saved money.
        ASSERT_EQ(shown.size(), c.shares.size());
        // Turns the running totals back into single shares: from 1000, writes of 1033, 1066 and
        // 1100 give steps of 33, 33 and 34.
        std::vector<int> steps;
        float last = static_cast<float>(before);
        for (float v : shown) {
            steps.push_back(static_cast<int>(v - last));
            last = v;
        }
        std::vector<int> expected = c.shares;
        // Each coin tumbles for its own length of time, so the one carrying 34 may land before one
        // carrying 33. Sorting both lists compares the shares without fixing the order of landing.
        std::sort(steps.begin(), steps.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(steps, expected);
        EXPECT_EQ(money->VisualValue(), static_cast<float>(money->Value()));
        ASSERT_EQ(arrived.size(), c.shares.size());
        EXPECT_EQ(arrived.back().visualMoney, static_cast<float>(money->Value()));
    }
}

// The share comes from the coins really thrown, not from those asked for: 101 over 5 is 20 with 1
// left for the last coin. Dividing by the 12 requested would give 8 a coin and leave most of the
// amount to the last one.
TEST_F(CoinsPoolTest, ABurstLargerThanThePoolThrowsWhatIsThereAndTheLastCoinCarriesTheRest) {
    MakePool(5);
    Burst(101, 12);
    std::vector<int> carried;
    for (Coin3D* coin : Flying()) carried.push_back(coin->moneyAmount);
    EXPECT_EQ(carried, (std::vector<int>{20, 20, 20, 20, 21}));
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_EQ(thrown[0].count, 5);
    EXPECT_EQ(thrown[0].requested, 12);

    // The queue is empty now: the next burst shows its amount at once.
    Burst(40, 12);
    // Only this burst's 40 is shown, giving 1040, although 1141 is already saved: the first
    // burst's 101 is still in the air and arrives with its coins.
    EXPECT_EQ(money->VisualValue(), kStartMoney + 40);
    ASSERT_GT(StepUntil([this] { return AllArrived(); }), 0);
    EXPECT_EQ(money->Value(), kStartMoney + 141);
    EXPECT_EQ(money->VisualValue(), kStartMoney + 141.0f);
}

// `coins` is what the burst asks for, and the event must report it unchanged, even when it is
// negative.
struct NothingCase {
    const char* what;
    int poolCount;
    int coins;
};

// With no coin to bring the money, the pool must show it itself or the counter would stay behind
// the save. The throw is still announced, with a count of 0.
TEST_F(CoinsPoolTest, ABurstWithNoCoinToThrowShowsTheWholeAmountAtOnce) {
    const NothingCase cases[] = {
        {"no coin asked for", 20, 0}, {"a negative count", 20, -3}, {"an empty pool", 0, 6}};
    for (const NothingCase& c : cases) {
        SCOPED_TRACE(c.what);
        MakePool(c.poolCount);
        const int before = money->Value();
        const float shownBefore = money->VisualValue();
        thrown.clear();

        Burst(75, c.coins);

        EXPECT_EQ(money->Value(), before + 75);
        // One write with the full 75, not a series of shares.
        EXPECT_EQ(shown, (std::vector<float>{shownBefore + 75}));
        EXPECT_TRUE(Flying().empty());
        ASSERT_EQ(thrown.size(), 1u);
        EXPECT_EQ(thrown[0].count, 0);
        EXPECT_EQ(thrown[0].requested, c.coins);
        // The case's pool goes, and a frame passes, before the next case makes a pool of another
        // size.
        engine.Destroy(pool->object());
        Step();
    }
}

// Follows one coin through its two stages, told apart by its body: non-kinematic while physics
// tumbles it, kinematic with collisions off while it flies to the icon.
TEST_F(CoinsPoolTest, ACoinTumblesThenFliesToTheIconInPointFourSecondsFacingTheCamera) {
    MakePool();
    Burst(50, 1);
    Coin3D& coin = *Flying().at(0);
    EXPECT_FALSE(coin.rb->isKinematic);
    const Vector3 thrownFrom = coin.transform().position();

    const int tumble = StepUntil([&] { return coin.rb->isKinematic; }, 200);
    // A tumble lasts 1 to 2 seconds, which is 60 to 120 frames at 1/60 s, and one more frame is
    // allowed for the switch to be noticed.
    EXPECT_GE(tumble, 60);
    EXPECT_LE(tumble, 121);
    EXPECT_NE(coin.transform().position(), thrownFrom) << "the physics moved it meanwhile";
    EXPECT_FALSE(coin.rb->detectCollisions);
    EXPECT_GE(coin.tumbleLength, 1.0f);
    EXPECT_LE(coin.tumbleLength, 2.0f);

    const Vector3 target = Target(*camera);
    // Starts from where the flight began, so the first pass of the loop already has a distance to
    // compare with.
    float distance = Vector3::Distance(coin.startPosition, target);
    int frames = 0;
    // The write of the shown money marks the arrival. The limit of 100 ends the loop if the coin
    // never lands, and the frame count below then fails.
    while (shown.empty() && frames < 100) {
        const float now = Vector3::Distance(coin.transform().position(), target);
        // The easing may slow the coin down but must not carry it past the target or back; the
        // slack covers float rounding.
        EXPECT_LE(now, distance + 1e-4f) << "frame " << frames << " of the flight";
        distance = now;
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, kFlightFrames) << "the flight's last step, then the arrival a frame later";
    // Arrival hides the coin but leaves its transform alone, so its last position, rotation and
    // scale can still be read.
    EXPECT_VEC_NEAR(coin.transform().position(), target, 1e-3f);
    // Up is the normal of the coin's face, so up along the camera's forward means the coin is seen
    // face on.
    EXPECT_VEC_NEAR(coin.transform().up(), camera->transform().forward(), 1e-3f);
    EXPECT_VEC_NEAR(coin.transform().localScale(), (Vector3{0.2f, 0.2f, 0.2f}), 1e-4f);
    EXPECT_EQ(shown, (std::vector<float>{kStartMoney + 50.0f}));
    EXPECT_FALSE(coin.object().activeSelf()) << "hidden on arrival";
    EXPECT_EQ(pool->availableCoins.size(), 20u) << "queued again";
}

// A pool of one forces the second burst to reuse the coin that has just landed, so whatever the
// flight changed has to be undone by the throw.
TEST_F(CoinsPoolTest, ACoinThrownAgainStartsFullSizeAndPhysical) {
    MakePool(1);
    Burst(10, 1);
    Coin3D& coin = *Flying().at(0);
    ASSERT_GT(StepUntil([this] { return AllArrived(); }), 0);
    // Makes sure the flight did shrink the coin; without this the full-size check below would
    // prove nothing.
    ASSERT_LT(coin.transform().localScale().x, 0.5f);

    Burst(20, 1);
    ASSERT_EQ(Flying(), (std::vector<Coin3D*>{&coin})) << "the same coin, from the queue";
    EXPECT_TRUE(coin.object().activeSelf());
    EXPECT_EQ(coin.transform().localScale(), Vector3::one());
    EXPECT_EQ(coin.transform().parent(), nullptr) << "at the scene root";
    EXPECT_FALSE(coin.rb->isKinematic);
    EXPECT_TRUE(coin.rb->detectCollisions);
    ASSERT_GT(StepUntil([this] { return AllArrived(); }), 0);
    EXPECT_EQ(money->VisualValue(), kStartMoney + 30.0f);
}

TEST_F(CoinsPoolTest, CoinsFlyToTheCameraThatTookOverWhenTheirsWasSwitchedOff) {
    MakePool();
    Burst(90, 3);
    // Ten frames are far fewer than the shortest tumble of 60, so all the coins are still up when
    // the camera changes and must pick the new one for their flight.
    Step(10);
    engine::Camera& orbit = MakeCamera("Orbit Camera", {30, 8, 5});
    camera->object().SetActive(false);

    std::vector<Vector3> landed;
    // Flying is called once, so the loop walks a fixed list of the three coins. One that landed
    // while an earlier coin was awaited stays where it landed, and its position is still good to
    // read.
    for (Coin3D* coin : Flying()) {
        ASSERT_GT(StepUntil([&] { return !coin->inFlight(); }), 0);
        landed.push_back(coin->transform().position());
        EXPECT_EQ(coin->mainCam.get(), &orbit);
    }
    for (const Vector3& at : landed) EXPECT_VEC_NEAR(at, Target(orbit), 1e-3f);
    EXPECT_EQ(money->VisualValue(), kStartMoney + 90.0f);
}

struct PayCase {
    const char* what;
    bool withBurst;
};

TEST_F(CoinsPoolTest, TheEndingPaysWithCoinsThroughItsBurstAndAtOnceWithoutOne) {
    const PayCase cases[] = {{"with a burst", true}, {"without a burst", false}};
    MakePool();
    game::EndingGainManager& gain = MakePayingStage();
    // Keeps hold of the burst, since the second case clears the stage's reference to it.
    game::CoinBurst& burst = *gain.coinBurst;
    for (const PayCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = money->Value();
        shown.clear();
        gain.gainAmount = 120;
        gain.coinBurst = c.withBurst ? &burst : nullptr;

        gain.PayWithCoins();

        EXPECT_EQ(money->Value(), before + 120);
        EXPECT_EQ(Flying().size(), c.withBurst ? 4u : 0u);
        EXPECT_EQ(shown.size(), c.withBurst ? 0u : 1u);
        // Without a burst nothing flies and the condition holds from the start; StepUntil still
        // has to give a positive result then.
        ASSERT_GT(StepUntil([this] { return AllArrived(); }), 0);
        EXPECT_EQ(money->VisualValue(), static_cast<float>(before + 120));
    }
}

struct SingleCase {
    const char* what;
    // 0 stands for a queue with nothing in it, where the amount has to be shown without a coin.
    int poolCount;
};

TEST_F(CoinsPoolTest, ASingleCoinCarriesTheWholeAmountFromExactlyWhereItIsThrown) {
    const SingleCase cases[] = {{"a coin queued", 20}, {"an empty queue", 0}};
    const engine::Quaternion rotation = engine::Quaternion::Euler(10, 80, 30);
    for (const SingleCase& c : cases) {
        SCOPED_TRACE(c.what);
        MakePool(c.poolCount);
        const int before = money->Value();
        const float shownBefore = money->VisualValue();
        thrown.clear();

        // The rotation turns about all three axes, so a coin left upright would fail the check of
        // its up direction below.
        pool->SpawnCoinAt({2, 3, 4}, rotation, 60, {0, 1, 0}, 2, nullptr);

        EXPECT_EQ(money->Value(), before + 60) << "credited at once";
        EXPECT_EQ(store.GetInt("MoneyData_Value"), before + 60);
        ASSERT_EQ(thrown.size(), 1u);
        EXPECT_EQ(thrown[0].amount, 60);
        EXPECT_EQ(thrown[0].requested, 1);
        const std::vector<Coin3D*> flying = Flying();
        if (c.poolCount == 0) {
            EXPECT_EQ(thrown[0].count, 0);
            EXPECT_TRUE(flying.empty());
            EXPECT_EQ(shown, (std::vector<float>{shownBefore + 60})) << "shown at once";
        } else {
            EXPECT_EQ(thrown[0].count, 1);
            ASSERT_EQ(flying.size(), 1u);
            EXPECT_EQ(flying[0]->moneyAmount, 60);
            // Compared exactly, because a single coin is not scattered around its point.
            EXPECT_EQ(flying[0]->transform().position(), (Vector3{2, 3, 4}));
            EXPECT_VEC_NEAR(flying[0]->transform().up(), rotation * Vector3::up(), 1e-5f);
            EXPECT_TRUE(shown.empty()) << "the counter waits for the coin";
            EXPECT_EQ(pool->availableCoins.size(), 19u);
        }
        ASSERT_GT(StepUntil([this] { return AllArrived(); }), 0);
        EXPECT_EQ(money->VisualValue(), static_cast<float>(before + 60));
        engine.Destroy(pool->object());
        Step();
    }
}

struct LandingCase {
    const char* what;
    int gain;
};

// The ending pays with coins, then the same payout is paid straight (a quick Sell) while the coins
// still fly: the counter jumps to the saved money and the coins landing after add nothing.
TEST_F(CoinsPoolTest, CoinsLandingAfterTheMoneyWasShownAtOnceNeverTakeTheCounterPastIt) {
    // A loss is needed as well as a gain: for the loss the shown money must not fall below the
    // saved money, so the limit has to work in both directions.
    const LandingCase cases[] = {{"a payout", 120}, {"a loss", -120}};
    MakePool();
    game::EndingGainManager& gain = MakePayingStage();
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = money->Value();
        gain.gainAmount = c.gain;

        gain.PayWithCoins();
        // Five frames leave every coin in its tumble, so Pay is sure to come before the first
        // landing.
        Step(5);
        ASSERT_EQ(Flying().size(), 4u);
        // For the gain, the money goes from 1000 to 1120 with the coins and to 1240 here, and the
        // counter jumps to 1240. Four landings of 30 added blindly would take it to 1360. For the
        // loss, it goes from 1240 to 1000, and the coins would drag it to 880.
        gain.Pay();
        ASSERT_EQ(money->VisualValue(), static_cast<float>(before + 2 * c.gain));

        shown.clear();
        ASSERT_GT(StepUntil([this] { return AllArrived(); }), 0);
        ASSERT_EQ(shown.size(), 4u) << "each landing is still announced";
        for (float v : shown) EXPECT_EQ(v, static_cast<float>(money->Value()));
        EXPECT_EQ(money->Value(), before + 2 * c.gain);
        EXPECT_EQ(money->VisualValue(), static_cast<float>(money->Value()));
    }
}

// `warning` is a part of the message that the coin is expected to log.
struct NowhereCase {
    const char* what;
    const char* warning;
};

TEST_F(CoinsPoolTest, ACoinWithNoCounterToFlyToStillBringsItsShareAndGoesBackToThePool) {
    const NowhereCase cases[] = {{"no camera", "no active camera"},
                                 {"no icon", "no counter icon"},
                                 {"no principal label", "no counter icon"}};
    // Remembered so that the end of each case can put it back.
    engine::RectTransform* icon = counter->iconRect.get();
    for (const NowhereCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Three coins for bursts of three, so the second burst must throw the same coins again.
        MakePool(3);
        // Copied into a string because == on two char pointers would compare addresses, not text.
        const std::string what = c.what;
        if (what == "no camera") camera->object().SetActive(false);
        if (what == "no icon") counter->iconRect = nullptr;
        if (what == "no principal label") money->SetPrincipalSetter(nullptr);
        const int before = money->Value();

        // Made anew for each case, so the warnings of one case don't count in the next. It has to
        // exist before the burst, as the coins log while they are on their way.
        engine::LogCapture capture;
        Burst(90, 3);
        ASSERT_GT(StepUntil([this] { return AllArrived(); }, 200), 0);
        EXPECT_EQ(money->VisualValue(), static_cast<float>(before + 90));
        EXPECT_EQ(pool->availableCoins.size(), 3u) << "queued again";
        for (Coin3D* coin : engine.ComponentsOfType<Coin3D>())
            EXPECT_FALSE(coin->object().activeSelf()) << "hidden";
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 3) << "one for each coin";
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Coin3D 'TestCoin'"));
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, c.warning));

        // The same three coins meet the same obstacle again. They still deliver their 10 each, but
        // the count staying at 3 shows that a coin doesn't repeat its warning.
        Burst(30, 3);
        ASSERT_GT(StepUntil([this] { return AllArrived(); }, 200), 0);
        EXPECT_EQ(money->VisualValue(), static_cast<float>(before + 120));
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 3) << "once for a coin";

        // Restores all three parts whichever one was taken away, so each case starts with a single
        // part missing.
        camera->object().SetActive(true);
        counter->iconRect = icon;
        money->SetPrincipalSetter(counter);
        engine.Destroy(pool->object());
        Step();
    }
}

}  // namespace
