// A test of what an adapter writes to the autoplay log: an AutoplayEvents over a scratch file,
// in the form the test is instantiated with (text or JSON), read back line by line.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "app/JsonLines.h"
#include "app/bot/AutoplayEvents.h"

namespace testing_support {

class EventLinesTest : public EngineTest,
                       public testing::WithParamInterface<enum app::AutoplayEvents::Format> {
protected:
    std::FILE* out = std::tmpfile();

    void TearDown() override {
        EngineTest::TearDown();
        std::fclose(out);
    }
    // Every line written so far, each with its newline.
    std::vector<std::string> Lines() { return TextLines(out); }
};

}  // namespace testing_support
