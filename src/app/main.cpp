// pupline's executable. Until the game is assembled it runs a small headless demo: it builds a
// scene, steps it for a couple of seconds and prints what happened.
#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace {
struct Spinner : engine::Component {
    float degreesPerSecond = 90;
    void OnStart() override { std::printf("  %s starts spinning\n", object().name.c_str()); }
    void OnUpdate() override { transform().Rotate({0, degreesPerSecond * engine::Time::deltaTime(), 0}); }
};

struct Announcer : engine::Component {
    engine::Routine Announce() {
        for (int i = 1; i <= 3; ++i) {
            co_await engine::WaitSeconds(0.5f);
            std::printf("  t=%.2fs: announcement %d\n", engine::Time::time(), i);
        }
        std::printf("  t=%.2fs: the spinner goes away\n", engine::Time::time());
        if (auto* s = engine().FindObjectOfType<Spinner>()) engine().Destroy(s->object());
    }
    void OnStart() override { StartRoutine(Announce()); }
};
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::printf("usage: pupline\n  Runs the headless engine demo.\n");
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "pupline: unknown argument '%s'\nusage: pupline [--help]\n", argv[1]);
        return 2;
    }
    engine::Engine eng;
    eng.SetBuildList({{"demo", [](engine::Engine& e) {
                           e.CreateObject("Spinner").AddComponent<Spinner>();
                           e.CreateObject("Announcer").AddComponent<Announcer>();
                       }}});
    std::printf("pupline engine demo: one scene, 120 frames at 60 fps\n");
    eng.Boot(0);
    for (int i = 0; i < 120; ++i) eng.Step(1.0f / 60.0f);
    auto* spinner = eng.Find("Spinner");
    std::printf("after %llu frames: game time %.2fs, %zu components alive, spinner %s\n",
                static_cast<unsigned long long>(engine::Time::frameCount()), engine::Time::time(),
                eng.componentCount(), spinner ? "still there" : "destroyed");
    return 0;
}
