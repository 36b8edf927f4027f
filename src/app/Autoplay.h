// A headless run of the game: levels played one after another at a fixed frame step, as fast as
// the machine allows, with the bot's finger on the screen, notable moments reported to an
// AutoplayEvents log and, when asked, screenshots of the moments worth seeing.
//
// A level starts with the build list's next scene (wrapping round) and ends when the game reports
// its end through AutoplayEvents::EndLevel, or after `levelSeconds` of play when nothing does.
// Screenshots: shortly after a level starts, half-way through the time allowed, at its end, and
// after every event reported worth one; named DIR/levelNN-<moment>.png.
#pragma once

#include <cstdint>
#include <string>

#include "app/AutoplayEvents.h"
#include "app/BotFinger.h"
#include "engine/Engine.h"

namespace app {

class RenderTarget;
class SceneRenderer;

struct AutoplaySettings {
    int levels = 1;
    uint64_t seed = 1;
    float fps = 60;
    float levelSeconds = 60;
    std::string screenshotDir;  // "" : none
};

struct AutoplaySummary {
    int levels = 0;
    uint64_t frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    int screenshots = 0;
};

class Autoplay {
public:
    // `renderer` and `target` (both or neither) are needed for screenshots.
    Autoplay(engine::Engine& engine, AutoplayEvents& events, AutoplaySettings settings,
             SceneRenderer* renderer = nullptr, RenderTarget* target = nullptr);

    BotFinger& bot() { return bot_; }

    // Plays every level. Throws std::runtime_error for an empty build list or a screenshot that
    // can't be written.
    AutoplaySummary Run();

private:
    void Frame();
    void WatchScene();
    void Screenshot(int level, const std::string& moment);

    engine::Engine& engine_;
    AutoplayEvents& events_;
    AutoplaySettings settings_;
    SceneRenderer* renderer_;
    RenderTarget* target_;
    BotFinger bot_;
    AutoplaySummary summary_;
    const void* watchedScene_ = nullptr;
    std::string watchedName_;
};

}  // namespace app
