// pupline: play in a window, play headless (autoplay), render a screenshot or check the content.
// `pupline --help` lists the commands; src/app/Commands.cpp runs them.
#include <string>
#include <vector>

#include "app/cli/Commands.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return app::RunCommandLine(args);
}
