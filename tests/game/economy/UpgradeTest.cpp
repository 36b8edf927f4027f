// Upgrades: value and price by level (in single precision, saturating), the saved level, buying
// at and below the price, the manager's start, and the button's looks, hiding and set-up once
// money and the level number have loaded.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/DataBankFixture.h"
#include "game/economy/EconomyEvents.h"
#include "game/economy/MoneyData.h"
#include "game/economy/MoneyManager.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeData.h"
#include "game/economy/UpgradeManager.h"
#include "game/framework/FloatScriptableData.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/SaveData.h"
#include "game/framework/TextDataLink.h"
#include "game/levels/ChapterData.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/LevelsBank.h"

namespace {

using game::EconomyEvents;
using game::UpgradeData;
// The tests go from the bare formulas to the whole scene. UpgradeData turns a level into a value
// and a price, writes both into float assets and keeps the level in the save store; UpgradeManager
// does this for its list at creation, and UpgradeButton shows the result and buys through
// MoneyManager. The fixture puts a memory store under SaveData, so a test can plant saved numbers
// and read back what was written. Order matters throughout: components get their fields inside a
// creation scope, and saved money and level number reach the assets by the end of the first frame.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// Serves both formulas: the value is base + increase x level, the price base + increase x level².
struct FormulaCase {
    float base;
    float increase;
    int level;
    int expected;
};

TEST(UpgradeFormula, ValueGrowsWithTheLevelAndIsTruncatedTowardZeroInSinglePrecision) {
    // 1 + 0.5 x 3 = 2.5 gives 2. The last two rows reach 3e9 and -3e9, outside the int range, and
    // must stop at its ends, because converting such a float to int is undefined in C++.
    const FormulaCase cases[] = {
        {1, 0.5f, 0, 1},
        {1, 0.5f, 1, 1},
        {1, 0.5f, 2, 2},
        {1, 0.5f, 3, 2},
        {5, 5, 0, 5},
        {5, 5, 1, 10},
        {5, 5, 5, 30},
        {1, 1, 5, 6},
        {-1, 0.5f, 1, 0},            // -0.5 goes to 0, not -1
        {16777216, 1, 1, 16777216},  // a float has no 16777217
        {0, 1e9f, 3, kMax},
        {0, -1e9f, 3, kMin},
    };
    for (const FormulaCase& c : cases) {
        UpgradeData u;
        u.baseValue = c.base;
        u.increaseValuePerLevel = c.increase;
        EXPECT_EQ(u.ValueAt(c.level), c.expected)
            << c.base << " + " << c.increase << " x " << c.level;
    }
}

TEST(UpgradeFormula, PriceGrowsWithTheSquareOfTheLevel) {
    // At level 6553 the exact price is 50 x 42941809 + 100 = 2147090550, but floats of that size
    // lie 128 apart and the nearest is 2147090560. One level more gives 2147745900, beyond the int
    // range, so it stops at kMax.
    const FormulaCase cases[] = {
        {100, 50, 0, 100},           {100, 50, 1, 150},
        {100, 50, 2, 300},           {100, 50, 3, 550},
        {1500, 1000, 0, 1500},       {1500, 1000, 1, 2500},
        {1500, 1000, 2, 5500},       {1500, 1000, 3, 10500},
        {1500, 1000, 4, 17500},      {1500, 1000, 5, 26500},
        {4000, 4000, 5, 104000},     {0, 1, 4097, 16785408},  // 4097 x 4097 = 16785409 has no float
        {100, 50, 6553, 2147090560}, {100, 50, 6554, kMax},
    };
    for (const FormulaCase& c : cases) {
        UpgradeData u;
        u.baseMoneyCost = c.base;
        u.increaseMoneyCostPerLevel = c.increase;
        EXPECT_EQ(u.PriceAt(c.level), c.expected) << c.base << " + " << c.increase << " x L²";
    }
}

TEST(UpgradeFormula, FirstPriceBeyondTheIntRangeStopsAtItsEnd) {
    UpgradeData u;
    u.baseMoneyCost = 100;
    u.increaseMoneyCostPerLevel = 50;
    int level = 0;
    while (u.PriceAt(level) != kMax) {
        // A price that wrapped to a negative number would never equal kMax; this ends the loop at
        // once and names the level.
        ASSERT_GT(u.PriceAt(level), 0) << "wrapped at level " << level;
        ++level;
    }
    EXPECT_EQ(level, 6554);
    // The square of this level is about 4.6e18, so it must not be computed in int.
    EXPECT_EQ(u.PriceAt(kMax), kMax);
}

// Supplies one upgrade with its own value and price assets, the money and level assets, and a
// record of each purchase event. Scenes are built by the tests themselves, since the order of the
// components is often what is being tested.
class UpgradeTest : public testing_support::DataBankTest {
protected:
    static constexpr const char* kKey = "Upgrade_Start";
    // The level is saved under the upgrade's key with _LEVEL added; tests plant and read it in the
    // store directly.
    static constexpr const char* kLevelKey = "Upgrade_Start_LEVEL";

    engine::MemoryStore store;
    game::MoneyData* money = nullptr;
    game::FloatScriptableData* value = nullptr;
    game::FloatScriptableData* price = nullptr;
    game::IntScriptableData* levelID = nullptr;
    game::LevelsBank* levels = nullptr;
    UpgradeData* upgrade = nullptr;
    // Only level, price and money may be read from these copies after the event; the key and title
    // are kept as strings of their own in boughtKeys and boughtTitles.
    std::vector<EconomyEvents::UpgradeBought> bought;
    engine::Listening<const EconomyEvents::UpgradeBought&> boughtListener;

    void SetUp() override {
        DataBankTest::SetUp();
        game::SaveData::SetStore(&store);
        money = &MakeAsset<game::MoneyData>("MoneyData");
        value = &MakeAsset<game::FloatScriptableData>("StartValue");
        price = &MakeAsset<game::FloatScriptableData>("StartCost");
        levelID = &MakeAsset<game::IntScriptableData>("LevelID");
        // One level is enough for the bank: the button tests save level numbers well past it and
        // expect them to be used as they are.
        auto& chapter = MakeAsset<game::ChapterData>("Chapter", [&](game::ChapterData& c) {
            c.subLevels.emplace_back(&MakeAsset<game::LevelData>("L1"));
        });
        levels = &MakeAsset<game::LevelsBank>(
            "Levels", [&](game::LevelsBank& b) { b.chapters.emplace_back(&chapter); });
        upgrade = &MakeUpgrade("StartUpgrade", kKey, *value, *price);
        boughtListener.Listen(EconomyEvents::upgradeBought(),
                              [this](const EconomyEvents::UpgradeBought& b) {
                                  bought.push_back(b);
                                  // Only valid during the call.
                                  boughtKeys.emplace_back(b.key);
                                  boughtTitles.emplace_back(b.title);
                              });
    }
    void TearDown() override {
        // The listener captures this fixture, so it is stopped before the rest is torn down.
        boughtListener.Stop();
        DataBankTest::TearDown();
    }

    // Every upgrade made here has the value 5 + 5L and the price 100 + 50L². Levels 0 to 3
    // therefore give the values 5, 10, 15, 20 and the prices 100, 150, 300, 550, which the tests
    // below expect.
    UpgradeData& MakeUpgrade(const std::string& name, const std::string& key,
                             game::FloatScriptableData& v, game::FloatScriptableData& p) {
        return MakeAsset<UpgradeData>(name, [&](UpgradeData& u) {
            u.upgrade_visualName = "Starting value";
            u.upgrade_iconSprite = "icon_start";
            u.upgrade_NAME_STOREKEY = key;
            u.baseValue = 5;
            u.increaseValuePerLevel = 5;
            u.baseMoneyCost = 100;
            u.increaseMoneyCostPerLevel = 50;
            u.upgradeValueFloatData = &v;
            u.upgradeMoneyCostFloatData = &p;
        });
    }

    // Call this and AddLevelLoader inside a creation scope, so that the fields are set before the
    // component's hooks run.
    game::MoneyManager& AddMoneyManager(engine::SceneObject& on) {
        auto& m = on.AddComponent<game::MoneyManager>();
        m.moneyData = money;
        return m;
    }
    game::LevelLoader& AddLevelLoader(engine::SceneObject& on) {
        auto& l = on.AddComponent<game::LevelLoader>();
        l.levelsBank = levels;
        l.levelID = levelID;
        return l;
    }

    // A button as the template has it: the component on the root, the shown parts below it.
    struct Button {
        game::UpgradeButton* button;
        engine::Image* background;
        engine::TextLabel *title, *level, *price;
        engine::Image* icon;
    };
    // The component sits on the root and hides only the child "Button", so it stays active and can
    // show that child again. Like the managers, it needs an outer creation scope, as its fields
    // are filled in after it is added.
    Button AddButton(int minLevelForDisplay) {
        engine::SceneObject& root = Create("Upgrade");
        engine::SceneObject& shown = Create("Button", &root.transform());
        Button b{};
        b.background = &shown.AddComponent<engine::Image>();
        b.title = &Create("Title", &shown.transform()).AddComponent<engine::TextLabel>();
        b.level = &Create("Level", &shown.transform()).AddComponent<engine::TextLabel>();
        engine::SceneObject& priceObject = Create("Price", &shown.transform());
        b.price = &priceObject.AddComponent<engine::TextLabel>();
        auto& link = priceObject.AddComponent<game::TextDataLink>();
        link.format = "{0}$";
        // The price text reaches its label only through this link. The label pointer is captured
        // by value because b is a local that is gone after the return.
        link.onDataChanged.AddListener([label = b.price](std::string t) { label->SetText(t); });
        b.icon = &Create("Icon", &shown.transform()).AddComponent<engine::Image>();
        b.button = &root.AddComponent<game::UpgradeButton>();
        game::UpgradeButton& u = *b.button;
        u.minLevelForDisplay = minLevelForDisplay;
        u.myUpgradeData = upgrade;
        u.unlockButtonSprite = "open";
        u.lockedButtonSprite = "shut";
        u.visualButtonsList = {b.background};
        u.buttonObject = &shown;
        u.upgrade_textTitleRef = b.title;
        u.upgrade_textLevelRef = b.level;
        u.upgrade_ImageIcon = b.icon;
        u.textDataLink_MoneyCost = &link;
        // The count runs on over all buttons a test creates.
        u.onBought.AddListener([this] { ++onBought; });
        return b;
    }

    // Managers (money, then level loader), then one button, as the game scene orders them.
    Button MakeScene(int minLevelForDisplay) {
        // Holds back the hooks of all three components until the last field of the button is set.
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& managers = Create("Managers");
        AddMoneyManager(managers);
        AddLevelLoader(managers);
        return AddButton(minLevelForDisplay);
    }

    static bool LooksUnlocked(const Button& b) {
        return b.button->ShowsUnlocked() && b.background->sprite() == "open" &&
               b.background->color() == b.button->unlockButtonColor;
    }
    // Not just the opposite of LooksUnlocked: flag, sprite and colour must all have changed, so a
    // button that is only half updated fails both checks.
    static bool LooksLocked(const Button& b) {
        return !b.button->ShowsUnlocked() && b.background->sprite() == "shut" &&
               b.background->color() == b.button->lockedButtonColor;
    }

    std::vector<std::string> boughtKeys, boughtTitles;
    int onBought = 0;
};

TEST_F(UpgradeTest, InitCreatesTheMissingLevelAsZeroOrReadsTheSavedOne) {
    upgrade->Init();
    EXPECT_EQ(upgrade->upgradeLevel, 0);
    EXPECT_TRUE(store.HasKey(kLevelKey));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store.GetInt(kLevelKey, -1), 0);
    EXPECT_EQ(value->Value(), 5);
    EXPECT_EQ(price->Value(), 100);
    EXPECT_EQ(upgrade->GetLevelTextDisplay(), "Lv.1");

    store.SetInt(kLevelKey, 3);
    upgrade->Init();
    EXPECT_EQ(upgrade->upgradeLevel, 3);
    EXPECT_EQ(value->Value(), 20);
    EXPECT_EQ(price->Value(), 550);
    EXPECT_EQ(upgrade->GetLevelTextDisplay(), "Lv.4");

    // The shown level is one above the stored one, here 2147483648, which an int cannot hold, so
    // the sum needs a wider type.
    store.SetInt(kLevelKey, kMax);
    upgrade->Init();
    EXPECT_EQ(upgrade->GetLevelTextDisplay(), "Lv.2147483648");
    upgrade->Upgrade();
    EXPECT_EQ(upgrade->upgradeLevel, kMax) << "the level stops at the end of the range";
}

TEST_F(UpgradeTest, NegativeSavedLevelIsReadAsZeroWithAWarningNamingTheKey) {
    store.SetInt(kLevelKey, -4);
    engine::LogCapture log;
    upgrade->Init();
    EXPECT_EQ(upgrade->upgradeLevel, 0);
    // The price shows which level was really used: -4 squared would have made it 100 + 50 x 16 =
    // 900.
    EXPECT_EQ(price->Value(), 100);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, kLevelKey));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(UpgradeTest, UpgradeSavesTheLevelThatAFreshUpgradeReadsBack) {
    upgrade->Init();
    upgrade->Upgrade();
    EXPECT_EQ(upgrade->upgradeLevel, 1);
    EXPECT_EQ(store.GetInt(kLevelKey, -1), 1);
    EXPECT_EQ(upgrade->GetLevelTextDisplay(), "Lv.2");
    EXPECT_EQ(value->Value(), 10);
    EXPECT_EQ(price->Value(), 150);

    // Both upgrades write to the same two assets, so these are cleared first; the numbers below
    // can then only come from the second Init reading the shared key.
    value->SetValue(0);
    price->SetValue(0);
    UpgradeData& again = MakeUpgrade("StartUpgradeAgain", kKey, *value, *price);
    again.Init();
    EXPECT_EQ(again.upgradeLevel, 1);
    EXPECT_EQ(value->Value(), 10);
    EXPECT_EQ(price->Value(), 150);
}

TEST_F(UpgradeTest, BuyIsRefusedBelowThePriceAndTakesExactlyThePrice) {
    {
        engine::Engine::CreationScope scope(engine);
        AddMoneyManager(Create("Managers"));
    }
    // Written after the manager's creation but before the first frame, which is when the money is
    // loaded.
    store.SetInt("MoneyData_Value", 99);
    Step();
    upgrade->Init();

    EXPECT_FALSE(upgrade->Buy());
    EXPECT_EQ(upgrade->upgradeLevel, 0);
    EXPECT_EQ(money->Value(), 99);
    EXPECT_EQ(store.GetInt(kLevelKey, -1), 0);
    EXPECT_TRUE(bought.empty());

    // 99 + 1 is exactly the price, the smallest amount that may buy.
    game::MoneyManager::Instance().AddMoney(1, false, true);
    EXPECT_TRUE(upgrade->Buy());
    EXPECT_EQ(money->Value(), 0);
    EXPECT_EQ(store.GetInt("MoneyData_Value", -1), 0);
    EXPECT_EQ(upgrade->upgradeLevel, 1);
    EXPECT_EQ(store.GetInt(kLevelKey, -1), 1);
    EXPECT_EQ(price->Value(), 150);
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(boughtKeys[0], kKey);
    EXPECT_EQ(boughtTitles[0], "Starting value");
    EXPECT_EQ(bought[0].level, 1);
    // The event carries the price that was paid, not the next one of 150, together with the new
    // level and the money left over.
    EXPECT_EQ(bought[0].price, 100);
    EXPECT_EQ(bought[0].money, 0);
}

TEST_F(UpgradeTest, ManagerPublishesEverySavedValueAtItsCreation) {
    // The second upgrade needs assets of its own, or the one published last would overwrite the
    // other's numbers.
    auto& boostValue = MakeAsset<game::FloatScriptableData>("Boost");
    auto& boostPrice = MakeAsset<game::FloatScriptableData>("BoostCost");
    UpgradeData& boost = MakeUpgrade("BoostUpgrade", "Upgrade_Boost", boostValue, boostPrice);
    store.SetInt(kLevelKey, 2);
    {
        engine::Engine::CreationScope scope(engine);
        auto& manager = Create("Managers").AddComponent<game::UpgradeManager>();
        manager.myUpgradesDatas = {upgrade, &boost};
    }
    // No frame has run: a run starting now reads them.
    EXPECT_EQ(value->Value(), 15);
    // 100 + 50 x 2² = 300. The other upgrade has no saved level, so it starts at 0 and its key is
    // created.
    EXPECT_EQ(price->Value(), 300);
    EXPECT_EQ(boostValue.Value(), 5);
    EXPECT_EQ(boostPrice.Value(), 100);
    EXPECT_EQ(store.GetInt("Upgrade_Boost_LEVEL", -1), 0);
}

struct DisplayCase {
    int minLevelForDisplay;
    int levelNumber;
    bool displayed;
};

TEST_F(UpgradeTest, ButtonIsUsedOnlyFromItsLevelNumberOn) {
    // The button is shown when the level number is at least its minimum. The last row holds that
    // comparison at the top of the int range, where adding 1 to either side would overflow.
    const DisplayCase cases[] = {{3, 2, false}, {3, 3, true},  {3, 4, true},
                                 {0, 0, true},  {1, 0, false}, {kMax, kMax, true}};
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.minLevelForDisplay) + " at level number " +
                     std::to_string(c.levelNumber));
        store.SetInt("CurrentLevelID", c.levelNumber);
        // Clearing the saved level and the value makes each round prove that its own button
        // initialised the upgrade.
        store.DeleteKey(kLevelKey);
        value->SetValue(0);
        const Button b = MakeScene(c.minLevelForDisplay);
        Step();
        EXPECT_EQ(b.button->Displayed(), c.displayed);
        EXPECT_EQ(b.button->buttonObject->activeSelf(), c.displayed);
        EXPECT_EQ(value->Value(), 5) << "initialised, shown or not";
        EXPECT_TRUE(store.HasKey(kLevelKey));
        if (c.displayed) {
            EXPECT_EQ(b.title->text(), "Starting value");
            EXPECT_EQ(b.level->text(), "Lv.1");
            EXPECT_EQ(b.price->text(), "100$");
            EXPECT_EQ(b.icon->sprite(), "icon_start");
        }
        // Ends this round's scene, so the next one does not add a second set of managers beside
        // it.
        engine.Shutdown();
    }
}

TEST_F(UpgradeTest, ButtonLooksUnlockedWhenTheMoneyCoversThePriceAndBuysOneLevelAPress) {
    store.SetInt("MoneyData_Value", 99);
    const Button b = MakeScene(0);
    Step();
    EXPECT_TRUE(LooksLocked(b));

    b.button->ToggleBuy();
    EXPECT_EQ(onBought, 0) << "refused";
    EXPECT_EQ(money->Value(), 99);
    EXPECT_TRUE(LooksLocked(b));

    // This call and the later one for 150 pass opposite flags; the button has to refresh after
    // either kind of gain.
    game::MoneyManager::Instance().AddMoney(1, true, false);
    EXPECT_TRUE(LooksUnlocked(b)) << "exactly the price";

    b.button->ToggleBuy();
    EXPECT_EQ(onBought, 1);
    EXPECT_EQ(money->Value(), 0);
    EXPECT_EQ(b.level->text(), "Lv.2");
    EXPECT_EQ(b.price->text(), "150$");
    // The purchase used up all 100 and raised the price to 150, so the button locks itself again.
    EXPECT_TRUE(LooksLocked(b));
    EXPECT_EQ(store.GetInt(kLevelKey, -1), 1);

    game::MoneyManager::Instance().AddMoney(150, false, true);
    EXPECT_TRUE(LooksUnlocked(b));
    // 150 - 1 = 149, one short of the price.
    game::MoneyManager::Instance().HasMoneyThenSpend(1);
    EXPECT_TRUE(LooksLocked(b)) << "spending elsewhere refreshes it too";
    EXPECT_EQ(bought.size(), 1u);
}

// The level loader after the button, as a scene may order them, and the money loaded on the
// first frame: what creation saw was stale.
TEST_F(UpgradeTest, ButtonShowsTheMoneyAndLevelNumberLoadedAfterItsCreation) {
    store.SetInt("MoneyData_Value", 5000);
    store.SetInt("CurrentLevelID", 3);
    // The stale number: the button is created before the loader and compares 0 with its minimum of
    // 3, although the save says 3.
    levelID->SetValue(0);
    Button b;
    {
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& managers = Create("Managers");
        AddMoneyManager(managers);
        b = AddButton(3);
        AddLevelLoader(Create("LevelLoader"));
    }
    EXPECT_FALSE(b.button->Displayed()) << "creation saw level number 0";
    Step();
    EXPECT_TRUE(b.button->Displayed());
    EXPECT_TRUE(LooksUnlocked(b));
    EXPECT_EQ(b.price->text(), "100$");
    b.button->ToggleBuy();
    EXPECT_EQ(money->Value(), 4900);
    EXPECT_EQ(b.level->text(), "Lv.2");
    engine.Shutdown();

    // The other way: the number left by the scene before says shown, the save says hidden.
    store.SetInt("CurrentLevelID", 0);
    // 5 passes the minimum of 3 at creation; the first frame then brings the saved 0, and the
    // button must hide and drop its listeners.
    levelID->SetValue(5);
    {
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& managers = Create("Managers");
        AddMoneyManager(managers);
        b = AddButton(3);
        AddLevelLoader(Create("LevelLoader"));
    }
    EXPECT_TRUE(b.button->Displayed());
    Step();
    EXPECT_FALSE(b.button->Displayed());
    EXPECT_FALSE(b.button->buttonObject->activeSelf());
    EXPECT_EQ(game::MoneyManager::Instance().onMoneyAdded.listenerCount(), 0u)
        << "a hidden button no longer listens";
}

// A scene may place a button before the money manager: the button's first look must still
// follow the saved money, not the 0 the manager's own start has not replaced yet.
TEST_F(UpgradeTest, ButtonBeforeTheManagerLooksUnlockedOnTheFirstFrameWhenTheSavedMoneyCoversIt) {
    // Exactly the first price, so the button can look unlocked only if it sees the saved money;
    // with 0 it would be locked.
    store.SetInt("MoneyData_Value", 100);
    Button b;
    {
        engine::Engine::CreationScope scope(engine);
        b = AddButton(0);
        engine::SceneObject& managers = Create("Managers");
        AddMoneyManager(managers);
        AddLevelLoader(managers);
    }
    Step();
    EXPECT_TRUE(LooksUnlocked(b));
    EXPECT_EQ(money->Value(), 100);
    // The displayed amount must match the real one on this frame too, not lag behind at 0.
    EXPECT_EQ(money->VisualValue(), 100.0f);
    b.button->ToggleBuy();
    EXPECT_EQ(onBought, 1);
    EXPECT_EQ(store.GetInt("MoneyData_Value"), 0);
}

TEST_F(UpgradeTest, ButtonStopsListeningWhenItGoesWhicheverGoesFirst) {
    const Button b = MakeScene(0);
    Step();
    game::MoneyManager& manager = game::MoneyManager::Instance();
    // One listener, not two: the button must not register again when it sets itself up after
    // loading.
    EXPECT_EQ(manager.onMoneySpent.listenerCount(), 1u);
    engine.DestroyImmediate(b.button->object());
    EXPECT_EQ(manager.onMoneySpent.listenerCount(), 0u);
    EXPECT_EQ(manager.onMoneyAdded.listenerCount(), 0u);
    EXPECT_EQ(manager.onMoneyAddedWithoutBonus.listenerCount(), 0u);
    // Adding money after the button is gone would call into the destroyed object if a listener had
    // stayed behind.
    manager.AddMoney(10, false, true);
    engine.Shutdown();

    const Button second = MakeScene(0);
    Step();
    // The reverse order: the manager's listener lists go first, so the button must not touch them
    // when it is destroyed afterwards.
    engine.DestroyImmediate(game::MoneyManager::Instance().object());
    engine.DestroyImmediate(second.button->object());  // under ASan, a stale list is caught here
}

}  // namespace
