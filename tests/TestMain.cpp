// Test entry point: installs the failing log sink before any test runs.
#include <gtest/gtest.h>

#include "TestLog.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own tracking of libraries' dynamic thread-local storage (Mesa's llvmpipe threads,
// in the render tests) sometimes leaves it a stale block to scan in the leak check at exit, where
// its tracer crashes ("Tracer caught signal 11 ... DTLS"), failing a test that passed; which tests
// depends on the binary's layout. Without that tracking the leak check scans the main program's
// thread-locals as before and only not the libraries' dynamic ones.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::InstallFailingLogSink();
    return RUN_ALL_TESTS();
}
