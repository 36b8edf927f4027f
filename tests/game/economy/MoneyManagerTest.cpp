// Money: loading the saved amount when the manager first runs, adding (bonus or not, with or
// without the label following), spending and refusing, saving at every change, the outside
// announcement, and the rounding and text helpers.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "game/DataBankFixture.h"
#include "game/economy/EconomyEvents.h"
#include "game/economy/MoneyData.h"
#include "game/economy/MoneyManager.h"
#include "game/framework/SaveData.h"

namespace {

using game::EconomyEvents;
using game::MoneyManager;
// Drives a MoneyManager directly and checks each operation in four places: the money asset, the
// save store, the manager's own events and the outside announcement. MakeManager only creates the
// manager; the save is loaded by its first frame, or earlier if an operation needs the money
// sooner. Table tests put the asset and the store in a known state, call Reset to forget what that
// recorded, and then make a single call. The rounding and text helpers are static and are tested
// without the fixture.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

class MoneyManagerTest : public testing_support::DataBankTest {
protected:
    engine::MemoryStore store;
    game::MoneyData* money = nullptr;
    MoneyManager* manager = nullptr;
    // What the manager's events and the outside announcement carried, in order.
    std::vector<float> added, addedWithoutBonus, spent;
    std::vector<EconomyEvents::MoneyChanged> announced;
    std::vector<float> visualWrites;
    // Kept so that TearDown can take the listener off again.
    engine::ActionList<const EconomyEvents::MoneyChanged&>::ListenerId announcement = 0;

    void SetUp() override {
        DataBankTest::SetUp();
        game::SaveData::SetStore(&store);
        money = &MakeAsset<game::MoneyData>("MoneyData");
        // Attached before any manager exists, so the write made by loading is recorded too.
        money->onVisualValueChanged.AddListener([this](float v) { visualWrites.push_back(v); });
        announcement = EconomyEvents::moneyChanged().AddListener(
            [this](const EconomyEvents::MoneyChanged& c) { announced.push_back(c); });
    }
    void TearDown() override {
        // The announcement is reached through a static function and isn't owned by this fixture.
        // The listener holds `this`, so leaving it there would let a later announcement call into
        // a destroyed test.
        EconomyEvents::moneyChanged().RemoveListener(announcement);
        DataBankTest::TearDown();  // which points SaveData back at its own store
    }

    // A manager on its own object, created; its first frame (the load) is the test's to run.
    MoneyManager& MakeManager(bool withMoney = true) {
        engine::Engine::CreationScope scope(engine);
        auto& m = Create("Managers").AddComponent<MoneyManager>();
        // Without the asset the reference stays empty, which the missing asset test needs.
        if (withMoney) m.moneyData = money;
        m.onMoneyAdded.AddListener([this](float v) { added.push_back(v); });
        m.onMoneyAddedWithoutBonus.AddListener([this](float v) { addedWithoutBonus.push_back(v); });
        m.onMoneySpent.AddListener([this](float v) { spent.push_back(v); });
        manager = &m;
        return m;
    }
    void Run(int frames = 1) { Step(frames); }
    // Clears the records only; the asset, the store and the listeners stay as they are.
    void Reset() {
        added.clear();
        addedWithoutBonus.clear();
        spent.clear();
        announced.clear();
        visualWrites.clear();
    }
};

TEST_F(MoneyManagerTest, SavedMoneyIsLoadedWhenTheManagerFirstRunsNotAtItsCreation) {
    store.SetInt("MoneyData_Value", 1250);
    MakeManager();
    EXPECT_EQ(money->Value(), 0) << "not at creation";
    EXPECT_TRUE(visualWrites.empty());
    Run();
    EXPECT_EQ(money->Value(), 1250);
    EXPECT_EQ(money->VisualValue(), 1250);
    EXPECT_EQ(visualWrites, (std::vector<float>{1250}));
    EXPECT_TRUE(added.empty() && announced.empty()) << "loading is no change";
}

// Whatever runs before the manager's first frame meets the saved money, and the first frame
// then loads nothing over what was done.
TEST_F(MoneyManagerTest, MoneyUsedBeforeTheManagersFirstFrameIsTheSavedMoney) {
    const std::pair<const char*, int> cases[] = {{"added", 1260}, {"spent", 1000}, {"asked", 1250}};
    for (auto [what, expected] : cases) {
        SCOPED_TRACE(what);
        store.SetInt("MoneyData_Value", 1250);
        // The asset outlives each case, so it is emptied to look as it does before any load. An
        // operation that skipped the load would then work from 0: adding 10 would give 10, not
        // 1260.
        money->SetValue(0);
        money->SetVisualValue(0);
        MakeManager();
        const std::string op = what;
        if (op == "added") manager->AddMoney(10, false, false);
        if (op == "spent") {
            EXPECT_TRUE(manager->HasMoneyThenSpend(250));
        }
        if (op == "asked") {
            EXPECT_TRUE(manager->HasMoney(1250));
        }
        EXPECT_EQ(money->Value(), expected);
        Run();
        EXPECT_EQ(money->Value(), expected) << "not loaded again";
        EXPECT_EQ(store.GetInt("MoneyData_Value"), expected);
        // Ends the case's manager, so the next case again starts with one that hasn't run a frame.
        engine.Shutdown();
    }
}

TEST_F(MoneyManagerTest, MissingSaveLoadsAsNothing) {
    // A value other than 0, so the test can tell a load that sets 0 from one that leaves the money
    // alone.
    money->SetValue(40);
    money->SetVisualValue(40);
    MakeManager();
    Run();
    EXPECT_EQ(money->Value(), 0);
    EXPECT_EQ(money->VisualValue(), 0);
    EXPECT_FALSE(store.HasKey("MoneyData_Value")) << "loading writes nothing";
}

// `expected` is the saved money afterwards; the shown money matches it only when `updateUI` is
// set.
struct AddCase {
    int start;
    int value;
    bool isBonus;
    bool updateUI;
    int expected;
};

TEST_F(MoneyManagerTest, AddMoneySavesAtOnceRaisesItsEventsAndMovesTheLabelWhenAsked) {
    // Sums past either end of int stop at that end instead of wrapping. The last row adds the two
    // extremes, which fits: 2147483647 - 2147483648 = -1, so it must not be clamped.
    const AddCase cases[] = {
        {100, 250, false, true, 350},
        {100, 250, true, true, 350},     // a bonus: no "without bonus" event
        {100, 250, false, false, 350},   // the coins will move the label
        {100, -250, false, true, -150},  // money may go below 0
        {100, 0, false, true, 100},      // still saved and announced
        {kMax - 5, 10, false, true, kMax},
        {kMin + 5, -10, false, true, kMin},
        {kMax, kMin, false, false, -1},
    };
    MakeManager();
    Run();
    for (const AddCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.value));
        money->SetValue(c.start);
        // 7 is no case's result, so finding it afterwards proves that the label wasn't touched.
        money->SetVisualValue(7);
        // With the key gone, the read below falls back to 12345 unless AddMoney really saved,
        // which also covers adding 0.
        store.DeleteKey("MoneyData_Value");
        Reset();

        manager->AddMoney(c.value, c.isBonus, c.updateUI);

        EXPECT_EQ(money->Value(), c.expected);
        EXPECT_EQ(store.GetInt("MoneyData_Value", 12345), c.expected);
        // The event carries the amount asked for, even when the sum was clamped: adding 10 to kMax
        // - 5 raises the money by 5 but reports 10. The announced change does the same.
        EXPECT_EQ(added, (std::vector<float>{static_cast<float>(c.value)}));
        EXPECT_EQ(addedWithoutBonus.size(), c.isBonus ? 0u : 1u);
        EXPECT_EQ(money->VisualValue(), c.updateUI ? static_cast<float>(c.expected) : 7.0f);
        ASSERT_EQ(announced.size(), 1u);
        EXPECT_EQ(announced[0].money, c.expected);
        EXPECT_EQ(announced[0].change, c.value);
        EXPECT_FALSE(announced[0].spent);
        EXPECT_TRUE(spent.empty());
    }
}

struct SpendCase {
    int start;
    int value;
    bool ok;
    int after;
};

TEST_F(MoneyManagerTest, SpendingTakesWhatIsOwnedAndRefusesMoreOrANegativeAmount) {
    const SpendCase cases[] = {
        {300, 120, true, 180},   {300, 300, true, 0},  // exactly what is owned
        {300, 301, false, 300},                        // short
        {300, -50, false, 300},                        // a negative spend would add money
        {300, kMin, false, 300},                       // and this one can't even be negated
        {-10, 0, false, -10},                          // in debt, even nothing is too much
        {kMax, kMax, true, 0},
    };
    MakeManager();
    Run();
    for (const SpendCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " - " + std::to_string(c.value));
        money->SetValue(c.start);
        money->SetVisualValue(7);
        // The store starts equal to the asset, so a refused spend can be seen to leave both alone.
        store.SetInt("MoneyData_Value", c.start);
        Reset();

        EXPECT_EQ(manager->HasMoneyThenSpend(c.value), c.ok);

        EXPECT_EQ(money->Value(), c.after);
        EXPECT_EQ(store.GetInt("MoneyData_Value"), c.after);
        EXPECT_EQ(money->VisualValue(), c.ok ? static_cast<float>(c.after) : 7.0f);
        // The manager's event gives the amount as a positive number, while the announcement gives
        // it as a negative change.
        EXPECT_EQ(spent,
                  c.ok ? std::vector<float>{static_cast<float>(c.value)} : std::vector<float>{});
        EXPECT_EQ(announced.size(), c.ok ? 1u : 0u);
        // The size is checked again because a failed EXPECT doesn't stop the test, and indexing an
        // empty vector would be undefined. Testing `ok` also keeps -c.value away from kMin, whose
        // negation overflows.
        if (c.ok && !announced.empty()) {
            EXPECT_EQ(announced[0].money, c.after);
            EXPECT_EQ(announced[0].change, -c.value);
            EXPECT_TRUE(announced[0].spent);
        }
        EXPECT_TRUE(added.empty());
    }
}

TEST_F(MoneyManagerTest, SavedMoneyIsReloadedByTheNextManager) {
    MakeManager();
    Run();
    // The label isn't asked to follow here; what counts is the save, 500 - 120 = 380, which the
    // next manager must find.
    manager->AddMoney(500, false, false);
    ASSERT_TRUE(manager->HasMoneyThenSpend(120));
    engine.Destroy(manager->object());
    Run();
    money->SetValue(0);  // what a fresh process would hold

    MakeManager();
    Run();
    EXPECT_EQ(money->Value(), 380);
    EXPECT_EQ(money->VisualValue(), 380);
    // Instance must give the new manager, not the destroyed one.
    EXPECT_EQ(&MoneyManager::Instance(), manager);
}

TEST_F(MoneyManagerTest, HasMoneyComparesAsAFloat) {
    MakeManager();
    Run();
    money->SetValue(100);
    EXPECT_TRUE(manager->HasMoney(100));
    EXPECT_TRUE(manager->HasMoney(99.5f));
    EXPECT_FALSE(manager->HasMoney(100.5f));
    // A plain question about a negative amount is answered by comparison alone; only
    // HasMoneyThenSpend refuses it.
    EXPECT_TRUE(manager->HasMoney(-1));
    money->SetValue(16777217);  // 2^24 + 1 reads as 2^24 in single precision
    EXPECT_TRUE(manager->HasMoney(16777217.0f));
}

TEST_F(MoneyManagerTest, MissingMoneyAssetIsTheEnginesNullReferenceError) {
    MakeManager(false);
    {
        engine::LogCapture capture;
        // The error raised while the frame runs is logged once and doesn't reach the test, unlike
        // the direct call below, which throws to its caller.
        Run();
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
    }
    EXPECT_THROW(manager->AddMoney(5, false, true), engine::NullReferenceError);
    EXPECT_FALSE(store.HasKey("MoneyData_Value"));
}

TEST(MoneyManagerHelpers, RoundToHundredRoundsAHalfToEven) {
    // Halves of a hundred go to the even neighbour: 150 is 1.5 hundreds and gives 200, while 250
    // is 2.5 and gives 200 as well. Negative amounts mirror this.
    const std::pair<float, float> cases[] = {
        {0, 0},        {49, 0},      {50, 0},      {150, 200},   {250, 200},      {350, 400},
        {149.9f, 100}, {1234, 1200}, {-250, -200}, {-350, -400}, {99999, 100000},
    };
    for (auto [in, out] : cases) EXPECT_EQ(MoneyManager::RoundToHundred(in), out) << in;
}

TEST(MoneyManagerHelpers, ConvertToStringKWritesThousandsAsAFloatsText) {
    // The value is divided by 1000 and written without trailing zeros, with a small k. There is no
    // larger unit, so a million reads "1000k", and amounts under a thousand become fractions.
    const std::pair<float, const char*> cases[] = {
        {1500, "1.5k"}, {250, "0.25k"},   {0, "0k"},          {1000, "1k"},
        {-2000, "-2k"}, {1234, "1.234k"}, {1000000, "1000k"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(MoneyManager::ConvertToStringK(in), out) << in;
}

}  // namespace
