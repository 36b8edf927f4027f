// pupline's executable. Until the game is assembled it runs a small headless demo loaded from
// the content folder: it builds the demo scene, steps it for a few seconds and prints what
// happened. `pupline check-content [DIR]` loads a content folder and prints every problem.
#include <cstdio>
#include <string>

#include "app/DemoComponents.h"
#include "engine/ContentLoader.h"
#include "engine/Engine.h"
#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "game/GameTypes.h"

#ifndef PUPLINE_CONTENT_DIR
#define PUPLINE_CONTENT_DIR "content"
#endif

namespace {
const char* kUsage =
    "usage: pupline                      runs the headless engine demo\n"
    "       pupline check-content [DIR]  checks a content folder (default: " PUPLINE_CONTENT_DIR
    ")\n";

// Every type that content may name.
void RegisterTypes() {
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    app::RegisterDemoTypes(engine::TypeRegistry::Global());
    game::RegisterGameTypes(engine::TypeRegistry::Global());
}

int CheckContent(const std::string& dir) {
    RegisterTypes();
    // A library of its own: checking loads nothing into the running game.
    engine::AssetLibrary library;
    engine::ContentLoader loader(engine::TypeRegistry::Global(), library, {.logProblems = false});
    loader.LoadFolder(dir);
    for (const auto& p : loader.problems()) std::printf("%s\n", p.ToString().c_str());
    std::printf("check-content: %s: %zu error(s), %zu warning(s)\n", dir.c_str(),
                loader.errorCount(), loader.warningCount());
    return loader.errorCount() > 0 ? 1 : 0;
}

int RunDemo() {
    RegisterTypes();
    app::DemoVerbose() = true;
    engine::ContentLoader loader(engine::TypeRegistry::Global(), engine::AssetLibrary::Global(),
                                 {.logProblems = false});
    if (!loader.LoadFolder(PUPLINE_CONTENT_DIR)) {
        for (const auto& p : loader.problems()) std::fprintf(stderr, "%s\n", p.ToString().c_str());
        return 1;
    }
    engine::Engine eng;
    eng.SetBuildList(loader.BuildList());
    std::printf("pupline engine demo: scene '%s' from %s, 180 frames at 60 fps\n",
                eng.buildList().empty() ? "?" : eng.buildList()[0].name.c_str(),
                PUPLINE_CONTENT_DIR);
    eng.Boot(0);
    for (int i = 0; i < 180; ++i) eng.Step(1.0f / 60.0f);
    std::printf("after %llu frames: game time %.2fs, %zu components alive\n",
                static_cast<unsigned long long>(engine::Time::frameCount()), engine::Time::time(),
                eng.componentCount());
    for (auto* s : eng.FindObjectsOfType<app::Spinner>())
        std::printf("  %s: turned to %.0f degrees, now at %.0f degrees per second\n",
                    s->object().name.c_str(), s->transform().localEulerAngles().y,
                    s->degreesPerSecond);
    eng.Shutdown();
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    std::string first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        std::printf("%s", kUsage);
        return 0;
    }
    if (first == "check-content" && argc <= 3)
        return CheckContent(argc == 3 ? argv[2] : PUPLINE_CONTENT_DIR);
    if (argc > 1) {
        std::fprintf(stderr, "pupline: unexpected arguments\n%s", kUsage);
        return 2;
    }
    return RunDemo();
}
