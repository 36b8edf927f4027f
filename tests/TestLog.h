// The test suite's log sink: any engine error logged outside a LogCapture fails the test.
// Tests that provoke errors on purpose hold an engine::LogCapture and check what it caught.
#pragma once

#include "engine/core/Log.h"

namespace testing_support {
void InstallFailingLogSink();
}
