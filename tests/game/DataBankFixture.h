// Game tests that use the data bank: a fresh engine per test (EngineTest), empty data-bank
// stores at the start and end of each test, and data assets made in code that are removed from
// the global asset library when the test ends.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Asset.h"
#include "game/framework/DataBank.h"

namespace testing_support {

class DataBankTest : public EngineTest {
protected:
    void SetUp() override { game::DataBank::ClearAllStoresForTests(); }
    void TearDown() override {
        EngineTest::TearDown();
        for (engine::Asset* a : assets_) engine::AssetLibrary::Global().Remove(*a);
        assets_.clear();
        game::DataBank::ClearAllStoresForTests();
    }

    // An asset named `name`, set up by `setup` (fields, as content would fill them), then
    // loaded the way the content loader loads it.
    template <class T>
    T& MakeAsset(const std::string& name, const std::function<void(T&)>& setup = {}) {
        T& asset = MakeUnloadedAsset<T>(name);
        if (setup) setup(asset);
        asset.OnLoaded();
        return asset;
    }
    // The same, not loaded yet.
    template <class T>
    T& MakeUnloadedAsset(const std::string& name) {
        auto owned = std::make_unique<T>();
        owned->name = name;
        T& asset = engine::AssetLibrary::Global().Add(std::move(owned));
        assets_.push_back(&asset);
        return asset;
    }

    // Removes a made asset from the library now (references to it read empty).
    void RemoveAsset(engine::Asset& asset) {
        std::erase(assets_, &asset);
        engine::AssetLibrary::Global().Remove(asset);
    }

private:
    std::vector<engine::Asset*> assets_;
};

}  // namespace testing_support
