// The small components of the headless demo that `pupline` runs until the game is assembled,
// and their registration. content/ holds the demo's scene; the tests load it too.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/ActionList.h"
#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

namespace app {

// Whether the demo components print what they do (the executable turns it on, tests don't).
inline bool& DemoVerbose() {
    static bool verbose = false;
    return verbose;
}

// Lines an announcer reads out, one per interval.
struct Script : engine::Asset {
    std::vector<std::string> lines;
    float interval = 0.5f;
};

struct Spinner : engine::Component {
    float degreesPerSecond = 90;

    void OnStart() override { Say(object().name + " starts spinning"); }
    void OnUpdate() override {
        transform().Rotate({0, degreesPerSecond * engine::Time::deltaTime(), 0});
    }
    void Stop() {
        degreesPerSecond = 0;
        Say(object().name + " stops");
    }
    void SetSpeed(float speed) {
        degreesPerSecond = speed;
        Say(object().name + " now turns at " + std::to_string(static_cast<int>(speed)) +
            " degrees per second");
    }

private:
    void Say(const std::string& text) const {
        if (DemoVerbose()) std::printf("  t=%.2fs: %s\n", engine::Time::time(), text.c_str());
    }
};

// Reads its script out, then runs the designer-wired onDone.
struct Announcer : engine::Component {
    engine::Ref<Script> script;
    engine::ActionList<> onDone;
    int announced = 0;

    void OnStart() override { StartRoutine(Announce()); }
    engine::Routine Announce() {
        const Script& s = *script;  // a missing script is the engine's null-reference error
        for (const std::string& line : s.lines) {
            co_await engine::WaitSeconds(s.interval);
            ++announced;
            if (DemoVerbose()) std::printf("  t=%.2fs: %s\n", engine::Time::time(), line.c_str());
        }
        onDone.Invoke();
    }
};

inline void RegisterDemoTypes(engine::TypeRegistry& registry) {
    registry.AddAsset<Script>("Script")
        .Field("lines", &Script::lines)
        .Field("interval", &Script::interval);
    registry.AddComponent<Spinner>("Spinner")
        .Field("degreesPerSecond", &Spinner::degreesPerSecond)
        .Operation("Stop", &Spinner::Stop)
        .Operation("SetSpeed", &Spinner::SetSpeed);
    registry.AddComponent<Announcer>("Announcer")
        .Field("script", &Announcer::script)
        .Field("onDone", &Announcer::onDone);
}

}  // namespace app
