// A fresh engine per test, stepped with a fixed frame time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "VecNear.h"
#include "engine/core/Engine.h"
#include "engine/input/Haptics.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    engine::Engine engine;
    static constexpr float kFrame = 1.0f / 60.0f;

    // Objects go before the test's own members do, so their hooks may still use them. What the
    // game put in force beyond the engine's lifetime (the process-wide haptics switch) goes back
    // to its default, with the pulses it logged.
    void TearDown() override {
        engine.Shutdown();
        engine::Haptics::SetEnabled(true);
        engine::Haptics::ClearRecorded();
    }

    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    // As many frames as come nearest to `seconds`.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    // Steps until `done` holds (at most `limit` frames); the frames it took, or -1.
    int StepUntil(const std::function<bool()>& done, int limit = 600) {
        for (int frames = 1; frames <= limit; ++frames) {
            Step();
            if (done()) return frames;
        }
        return -1;
    }
    engine::SceneObject& Create(const std::string& name, engine::Transform* parent = nullptr) {
        return engine.CreateObject(name, parent);
    }
};

// Appends "<name>.<hook>" to a shared journal for every lifecycle call.
class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>& journal, std::string tagName)
        : journal_(journal), id_(std::move(tagName)) {}
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override {
        if (recordFrames) Note("update");
    }
    void OnLateUpdate() override {
        if (recordFrames) Note("late");
    }
    void OnFixedUpdate() override {
        if (recordFrames) Note("fixed");
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    bool recordFrames = false;

private:
    void Note(const char* hook) { journal_.push_back(id_ + "." + hook); }
    std::vector<std::string>& journal_;
    std::string id_;
};

}  // namespace testing_support
