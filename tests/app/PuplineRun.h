// The real `pupline` executable, run as a player or a script would run it: its exit code and
// what it printed. For the app tests, which know where the build put it (PUPLINE_EXE).
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FileBytes.h"

namespace testing_support {

struct PuplineResult {
    int exitCode = -1;  // -1: it did not exit by itself (a crash, a signal)
    std::string out, err;
};

// Runs `pupline ARGS` (shell-quoted by the caller where needed) with no display, since the
// headless paths must not need one, and no input. Its output goes through stdout.txt and
// stderr.txt in `dir`.
inline PuplineResult RunPupline(const std::filesystem::path& dir, const std::string& args) {
    const std::filesystem::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" PUPLINE_EXE "' " + args +
                                " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
    const int status = std::system(command.c_str());
    PuplineResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadBytes(out);
    r.err = ReadBytes(err);
    return r;
}

}  // namespace testing_support
