// The small components the engine's sample content uses (a spinner, an announcer reading a
// script), and their registration. The sample content sits beside this file in fixtures/sample/.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace testing_support {

// Lines an announcer reads out, one per interval.
struct Script : engine::Asset {
    std::vector<std::string> lines;
    float interval = 0.5f;
};

struct Spinner : engine::Component {
    float degreesPerSecond = 90;

    void OnUpdate() override {
        transform().Rotate({0, degreesPerSecond * engine::Time::deltaTime(), 0});
    }
    void Stop() { degreesPerSecond = 0; }
    void SetSpeed(float speed) { degreesPerSecond = speed; }
};

// Reads its script out, then runs the designer-wired onDone.
struct Announcer : engine::Component {
    engine::Ref<Script> script;
    engine::ActionList<> onDone;
    int announced = 0;

    void OnStart() override { StartRoutine(Announce()); }
    engine::Routine Announce() {
        const Script& s = *script;  // a missing script is the engine's null-reference error
        for (size_t i = 0; i < s.lines.size(); ++i) {
            co_await engine::WaitSeconds(s.interval);
            ++announced;
        }
        onDone.Invoke();
    }
};

inline void RegisterSampleTypes(engine::TypeRegistry& registry) {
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

}  // namespace testing_support
