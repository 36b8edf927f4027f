// A fixture with the game's default font loaded once for its test suite; its tests skip, saying
// why, on a machine without the font.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/render/FontAtlas.h"

namespace testing_support {

class DefaultFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        font_ = app::FontAtlas::Load(app::FontAtlas::kDefaultFont, &error_).release();
    }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }
    void SetUp() override {
        if (!font_) GTEST_SKIP() << error_;
    }
    inline static app::FontAtlas* font_ = nullptr;
    inline static std::string error_;
};

}  // namespace testing_support
