// Coin bursts as authored: the game scene's pool of "Coin"s and the ending stage's burst pay the
// ending's gain in coins that fly to the Hud's money counter through the ending's orbit camera.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/render/Camera.h"
#include "game/GameSceneFixture.h"
#include "game/economy/Coin3D.h"
#include "game/economy/CoinBurst.h"
#include "game/economy/CoinsPool.h"
#include "game/economy/MoneyData.h"
#include "game/economy/MoneyManager.h"
#include "game/ending/EndingGainManager.h"
#include "game/framework/SaveData.h"

namespace {

using CoinContentTest = testing_support::GameSceneTest;

TEST_F(CoinContentTest, TheEndingsGainPaidWithCoinsFliesToTheMoneyCounter) {
    game::SaveData::SetInt("MoneyData_Value", 300);
    BootGameScene();
    Step(2);
    game::CoinsPool& pool = Find<game::CoinsPool>();
    ASSERT_EQ(pool.availableCoins.size(), 20u);
    game::Coin3D* coin = nullptr;  // the first queued, so the first thrown
    for (game::Coin3D* c : engine.ComponentsOfType<game::Coin3D>()) {
        coin = c;
        break;
    }
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->object().activeSelf()) << "queued coins are hidden";
    EXPECT_TRUE(coin->rb);
    EXPECT_TRUE(coin->moneyData);

    ASSERT_TRUE(PlayToEnding());
    auto& gain = Find<game::EndingGainManager>();
    game::CoinBurst* burst = engine.FindObjectOfType<game::CoinBurst>();
    ASSERT_NE(burst, nullptr) << "the ending stage holds the burst";
    game::MoneyData& money = *game::MoneyManager::Instance().moneyData;
    // The scene pays its own payout with coins; they are all back before this test's burst.
    ASSERT_GT(StepUntil([&] { return pool.availableCoins.size() == 20u; }, 300), 0);
    const int saved = money.Value();
    ASSERT_EQ(money.VisualValue(), static_cast<float>(saved));

    EXPECT_EQ(gain.coinBurst.get(), burst) << "the scene pays through the stage's burst";
    gain.gainAmount = 240;
    gain.PayWithCoins();
    EXPECT_EQ(money.Value(), saved + 240);
    EXPECT_EQ(money.VisualValue(), static_cast<float>(saved)) << "the coins bring it";
    EXPECT_EQ(pool.availableCoins.size(), 20u - static_cast<size_t>(burst->coinsCount));

    engine::Camera* orbit = engine::Camera::main();
    ASSERT_NE(orbit, nullptr);
    EXPECT_EQ(orbit->object().name, "OrbitCamera");
    ASSERT_GT(StepUntil([&] { return pool.availableCoins.size() == 20u; }, 300), 0);
    EXPECT_EQ(money.VisualValue(), static_cast<float>(saved + 240));
    EXPECT_EQ(coin->mainCam.get(), orbit) << "the runner's camera went off during the ending";
}

}  // namespace
