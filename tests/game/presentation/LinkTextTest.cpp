// Plain linked labels: a value asset between a prefix and a suffix, a stored entry (missing,
// and refreshed after writes), and a label reference filled from the scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/store/MemoryStore.h"
#include "engine/ui/TextLabel.h"
#include "game/DataBankFixture.h"
#include "game/framework/FloatScriptableData.h"
#include "game/framework/IntScriptableData.h"
#include "game/framework/SaveData.h"
#include "game/framework/StringScriptableData.h"
#include "game/presentation/LinkTextWithDataBank.h"
#include "game/presentation/LinkTextWithStoredSetting.h"
#include "game/presentation/TextRef.h"
#include "game/presentation/TextRefAssigner.h"

namespace {

using game::LinkTextWithDataBank;
using game::LinkTextWithStoredSetting;

// Builds a label with a link component next to it, changes the asset or saved entry behind the
// link, and reads back the label's text. Each test runs over its own memory store, which SaveData
// is pointed at. MakeLink sets the link's fields inside a creation scope, so its creation hook
// runs with them in place once the scope closes. `label` points at the label made last, so a test
// that makes two links must keep the first one's label itself.
class LinkTextTest : public testing_support::DataBankTest {
protected:
    engine::MemoryStore store;
    engine::TextLabel* label = nullptr;

    void SetUp() override {
        DataBankTest::SetUp();
        // Comes after the base set-up, so that this store is the one in force when a test makes
        // its links.
        game::SaveData::SetStore(&store);
    }
    // DataBankTest's clean-up points SaveData back at its own store.

    template <class T>
    T& MakeLink(const std::function<void(T&)>& setup) {
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& o = Create("Label");
        label = &o.AddComponent<engine::TextLabel>();
        // A marker no link would produce: while it is still there, nothing has written to the
        // label.
        label->SetText("authored");
        auto& link = o.AddComponent<T>();
        setup(link);
        return link;
    }
};

TEST_F(LinkTextTest, DataBankLinkWritesEachKindBetweenItsPrefixAndSuffixFromTheFirstChange) {
    auto& coins = MakeAsset<game::IntScriptableData>("Coins");
    auto& speed = MakeAsset<game::FloatScriptableData>("Speed");
    auto& name = MakeAsset<game::StringScriptableData>("Name");
    // Set before the link exists, so the 3 must not show up on the label: the link passes on
    // changes, not the value it finds.
    coins.SetValue(3);
    // The assets' own raw mirrors listen as well.
    const size_t mirrors = coins.OnValueChange().HandlerCount();
    auto& link = MakeLink<LinkTextWithDataBank>([&](LinkTextWithDataBank& l) {
        l.before = "[";
        l.after = "]";
        l.intData = &coins;
        l.floatData = &speed;
        l.stringData = &name;
    });
    EXPECT_EQ(label->text(), "authored") << "nothing at creation";
    coins.SetValue(-1200);
    EXPECT_EQ(label->text(), "[-1200]");
    // 0.1f is not exactly 0.1, yet the label must show the short form and not a tail of digits
    // such as 0.100000001.
    speed.SetValue(0.1f);
    EXPECT_EQ(label->text(), "[0.1]");
    // Large values switch to an exponent, written with a capital E and a plus sign.
    speed.SetValue(1e20f);
    EXPECT_EQ(label->text(), "[1E+20]");
    name.SetValue("Rex");
    EXPECT_EQ(label->text(), "[Rex]");
    engine.Destroy(link.object());
    Step();
    // The link must take its handlers off all three assets when it goes. The baseline was counted
    // on the coins alone, so these lines also rely on each kind of asset having the same number of
    // mirrors.
    EXPECT_EQ(coins.OnValueChange().HandlerCount(), mirrors);
    EXPECT_EQ(speed.OnValueChange().HandlerCount(), mirrors);
    EXPECT_EQ(name.OnValueChange().HandlerCount(), mirrors);
}

struct StoredCase {
    LinkTextWithStoredSetting::Type type;
    const char* key;
    const char* expected;
};

TEST_F(LinkTextTest, StoredSettingLinkShowsTheEntryOrItsDefaultWhenMissing) {
    store.SetInt("Level", 42);
    store.SetFloat("Volume", 0.75f);
    store.SetString("Player", "Ada");
    const StoredCase cases[] = {
        {LinkTextWithStoredSetting::Type::Int, "Level", "Lv 42!"},
        {LinkTextWithStoredSetting::Type::Int, "Missing", "Lv 0!"},
        {LinkTextWithStoredSetting::Type::Float, "Volume", "Lv 0.75!"},
        {LinkTextWithStoredSetting::Type::Float, "Missing", "Lv 0!"},
        {LinkTextWithStoredSetting::Type::String, "Player", "Lv Ada!"},
        {LinkTextWithStoredSetting::Type::String, "Missing", "Lv !"},
    };
    // Each pass makes a new label and leaves the old ones in the scene. The text is checked
    // without a step, so the link must write it at creation.
    for (const StoredCase& c : cases) {
        MakeLink<LinkTextWithStoredSetting>([&](LinkTextWithStoredSetting& l) {
            l.type = c.type;
            l.before = "Lv ";
            l.storedSettingName = c.key;
            l.after = "!";
        });
        EXPECT_EQ(label->text(), c.expected) << c.key;
    }
    // Three of the cases read this key, one for each type, and none may leave the default behind
    // as an entry.
    EXPECT_FALSE(store.HasKey("Missing")) << "it never writes";
}

TEST_F(LinkTextTest, StoredSettingLinkFollowsWritesOnlyWithUpdateInUpdateOrWhenEnabledAgain) {
    auto& live = MakeLink<LinkTextWithStoredSetting>([](LinkTextWithStoredSetting& l) {
        l.storedSettingName = "Level";
        l.updateInUpdate = true;
    });
    // Taken before the next MakeLink, which points `label` at the second link's label.
    engine::TextLabel& liveLabel = *label;
    auto& still = MakeLink<LinkTextWithStoredSetting>(
        [](LinkTextWithStoredSetting& l) { l.storedSettingName = "Level"; });
    Step();
    // Both links have already shown the default 0. After this write only the one that updates each
    // frame moves on to 7.
    game::SaveData::SetInt("Level", 7);
    Step();
    EXPECT_EQ(liveLabel.text(), "7");
    EXPECT_EQ(label->text(), "0");
    // Enabling reads the entry again at once: the text goes from 0 to 7 with no step between.
    still.SetEnabled(false);
    still.SetEnabled(true);
    EXPECT_EQ(label->text(), "7");
    (void)live;
}

TEST_F(LinkTextTest, TextRefAssignerPointsItsAssetAtTheLabel) {
    auto& ref = MakeAsset<game::TextRef>("ScoreText");
    engine::TextLabel* text = nullptr;
    {
        engine::Engine::CreationScope scope(engine);
        engine::SceneObject& o = Create("Score");
        text = &o.AddComponent<engine::TextLabel>();
        o.AddComponent<game::TextRefAssigner>().textRef = &ref;
        EXPECT_FALSE(ref.text) << "at creation, not before";
    }
    EXPECT_EQ(ref.text.get(), text);
    // Only the label component goes, not its object. The asset must then read empty and not keep a
    // pointer to a destroyed label.
    engine.Destroy(*text);
    Step();
    EXPECT_FALSE(ref.text);
}

}  // namespace
