// The commands of the `pupline` executable, each returning the process exit code.
#pragma once

#include "app/cli/CommandLine.h"

namespace app {

int RunPlay(const Options& options);
int RunAutoplay(const Options& options);
int RunScreenshot(const Options& options);
int RunCheckContent(const Options& options);
int RunAnalytics(const Options& options);
// In ReplayCommand.cpp.
int RunReplay(const Options& options);
// In BalanceCommand.cpp.
int RunBalance(const Options& options);

// Parses the arguments after the program name and runs the command they name.
int RunCommandLine(std::span<const std::string> args);

}  // namespace app
