// Tests of the shipped game in an app::GameSession, as the command runs it: the global asset
// library and the data bank's stores empty before and after each test, the session gone before
// they are emptied, however the test ended.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/session/GameSession.h"
#include "engine/core/Asset.h"
#include "game/framework/DataBank.h"

namespace testing_support {

class SessionTest : public ::testing::Test {
protected:
    std::unique_ptr<app::GameSession> session;

    void SetUp() override {
        game::DataBank::ClearAllStoresForTests();
        engine::AssetLibrary::Global().Clear();
    }
    // The assets go before the stores they may still reach.
    void TearDown() override {
        session.reset();
        engine::AssetLibrary::Global().Clear();
        game::DataBank::ClearAllStoresForTests();
    }
};

// The shipped content loaded for `read` to look at, where no SessionTest runs (a suite's own
// helpers): the library and the stores are left empty before and after, as the process's other
// tests expect them.
template <class Read>
void ReadShippedContent(Read&& read) {
    const auto clear = [] {
        engine::AssetLibrary::Global().Clear();
        game::DataBank::ClearAllStoresForTests();
    };
    clear();
    if (const auto session = app::GameSession::Load(PUPLINE_CONTENT_DIR)) read();
    clear();
}

}  // namespace testing_support
