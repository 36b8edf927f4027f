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

}  // namespace testing_support
