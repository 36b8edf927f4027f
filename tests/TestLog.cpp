/*
 * Turns each engine message logged at Error level into a gtest failure carrying its text, and
 * ignores the other levels.
 */
#include "TestLog.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {
void InstallFailingLogSink() {
    engine::Log::SetSink([](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error)
            ADD_FAILURE() << "Unexpected engine error: " << message;
    });
}
}  // namespace testing_support
