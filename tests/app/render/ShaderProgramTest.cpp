// The program cache: a second build loads what the first kept, and an entry that is damaged,
// cut short or left from other sources is compiled past and written again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "FileBytes.h"
#include "ScratchDir.h"
#include "app/render/ShaderProgram.h"
#include "app/render/SharedGlContext.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
void main() { gl_Position = vec4(aPosition, 1.0); }
)";
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 outColor;
void main() { outColor = uColor; }
)";

class ShaderProgramTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!testing_support::SharedGlContext(&error))
            GTEST_SKIP() << "no headless OpenGL ES 3.0 context: " << error;
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        if (formats == 0) GTEST_SKIP() << "the driver keeps no program binaries";
    }

    // Builds the test program through the cache; expects it usable, says where it came from.
    bool BuildFromCache() {
        std::string log;
        const app::ProgramBuild build = app::BuildProgram(kVertex, kFragment, folder_, log);
        EXPECT_NE(build.program, 0u) << log;
        EXPECT_NE(glGetUniformLocation(build.program, "uColor"), -1);
        glDeleteProgram(build.program);
        return build.fromCache;
    }
    std::string Entry() const { return app::ProgramCacheFile(kVertex, kFragment, folder_); }

    // The cache folder, empty at the start of each test.
    const testing_support::ScratchDir scratch_{"pupline_shader_cache"};
    const std::string folder_ = scratch_.path().string();
};

TEST_F(ShaderProgramTest, TheFirstBuildKeepsTheProgramAndTheNextLoadsIt) {
    EXPECT_FALSE(BuildFromCache());
    EXPECT_TRUE(fs::exists(Entry()));
    EXPECT_TRUE(BuildFromCache());
}

TEST_F(ShaderProgramTest, ABadEntryIsCompiledPastAndWrittenAgain) {
    struct Case {
        const char* what;
        std::function<std::string(std::string)> spoil;
    };
    const Case cases[] = {
        {"a byte of the binary changed",
         [](std::string s) {
             s.back() = static_cast<char>(~s.back());
             return s;
         }},
        {"cut short", [](std::string s) { return s.substr(0, s.size() / 2); }},
        {"only part of the header", [](std::string s) { return s.substr(0, 10); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"not a cache file", [](const std::string&) { return std::string(64, 'x'); }},
    };
    ASSERT_FALSE(BuildFromCache());
    const std::string good = ReadBytes(Entry());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(Entry(), c.spoil(good));
        EXPECT_FALSE(BuildFromCache());
        EXPECT_TRUE(BuildFromCache());
    }
}

TEST_F(ShaderProgramTest, AnEntryOfOtherSourcesIsNotUsed) {
    std::string log;
    const char* other =
        "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { "
        "c = vec4(1.0); }\n";
    glDeleteProgram(app::BuildProgram(kVertex, other, folder_, log).program);
    ASSERT_TRUE(fs::exists(app::ProgramCacheFile(kVertex, other, folder_))) << log;
    // The other program's binary where this one's belongs: its header names other sources.
    fs::copy_file(app::ProgramCacheFile(kVertex, other, folder_), Entry());
    EXPECT_FALSE(BuildFromCache());
    EXPECT_TRUE(BuildFromCache());
}

}  // namespace
