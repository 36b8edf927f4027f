// Test entry point: installs the failing log sink before any test runs.
#include <gtest/gtest.h>

#include "TestLog.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::InstallFailingLogSink();
    return RUN_ALL_TESTS();
}
