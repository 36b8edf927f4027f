// InitializableAssetReference.Init: initialisable entries in order, empty ones skipped, the
// others reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/DataBankFixture.h"
#include "game/framework/DataAssetSingleton.h"
#include "game/framework/ScriptableEvent.h"
#include "game/utils/InitializableAssetReference.h"

using namespace game;
using testing_support::DataBankTest;

namespace {

// Catalogue::OnInit appends to this in call order. It is shared by the whole file, so a test has
// to clear it before relying on its contents.
std::vector<std::string> initialised;

struct Catalogue : DataAssetSingleton<Catalogue> {
    void OnInit() override { initialised.push_back(name); }
};

using InitializableAssetReferenceTest = DataBankTest;

TEST_F(InitializableAssetReferenceTest, InitialisesEntriesInOrderAndReportsTheOthers) {
    initialised.clear();
    auto& dogs = MakeAsset<Catalogue>("Dogs");
    auto& cats = MakeAsset<Catalogue>("Cats");
    auto& opened = MakeAsset<ScriptableEvent>("Opened");
    auto& gone = MakeAsset<Catalogue>("Gone");
    auto& init = Create("Init").AddComponent<InitializableAssetReference>();
    // Cats is listed before Dogs although Dogs was made first, so the expected order can only come
    // from walking the list. The null is empty from the start, while Gone is filled here and
    // emptied by the removal below.
    init.references = {&cats, nullptr, &opened, &gone, &dogs};
    RemoveAsset(gone);  // reads empty now

    // Capturing starts after the setup, so only what Init itself logs is counted. Of five entries
    // two are initialised, two are empty and pass silently, and Opened leaves the single error.
    engine::LogCapture log;
    init.Init();
    EXPECT_EQ(initialised, (std::vector<std::string>{"Cats", "Dogs"}));
    EXPECT_EQ(Catalogue::Instance().get(), &dogs) << "the last one initialised";
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.entries()[0].message,
              "Scriptable object Opened does not implement interface IInitializable");
    EXPECT_NE(dynamic_cast<IInitializable*>(&init), nullptr) << "itself an initialisable";
}

}  // namespace
