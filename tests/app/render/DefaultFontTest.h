// The game's default font, loaded once for every test that draws text; a fixture whose tests
// skip, saying why, on a machine without the font.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/render/FontAtlas.h"

namespace testing_support {

// nullptr, with `error` saying why, when the font can't be loaded.
inline const app::FontAtlas* SharedDefaultFont(std::string* error = nullptr) {
    static std::string why;
    static const std::unique_ptr<app::FontAtlas> font =
        app::FontAtlas::Load(app::FontAtlas::kDefaultFont, &why);
    if (error) *error = why;
    return font.get();
}

class DefaultFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { font_ = SharedDefaultFont(&error_); }
    void SetUp() override {
        if (!font_) GTEST_SKIP() << error_;
    }
    inline static const app::FontAtlas* font_ = nullptr;
    inline static std::string error_;
};

}  // namespace testing_support
