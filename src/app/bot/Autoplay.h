// A headless run of the game: levels played one after another at a fixed frame step, as fast as
// the machine allows, with the bot's finger on the screen, notable moments reported to an
// AutoplayEvents log and, when asked, screenshots of the moments worth seeing.
//
// A level ends when the game reports its end through AutoplayEvents::EndLevel (and then goes on to
// the next level by itself), when the runner reaches the end of the track, or after
// `levelSeconds` of play when neither happens. In the last two cases the runner moves the game
// on: through the level loader's next level and a reload of the scene when the scene has a
// loader, else with the build list's next scene (wrapping round).
//
// The game's own moments (game::RunEvents) are reported by a GameEventAdapter, and the bot's
// finger is steered by GateSteering (the better gate ahead) through the game's steering response.
//
// Screenshots: shortly after a level starts, half-way through the time allowed, at its end, and
// after every event reported worth one; named DIR/levelNN-<moment>.png.
#pragma once

#include <cstdint>
#include <string>

#include "app/bot/AutoplayEvents.h"
#include "app/bot/BotFinger.h"
#include "app/bot/GameEventAdapter.h"
#include "app/bot/GateSteering.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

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
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    BotFinger& bot() { return bot_; }
    GateSteering& steering() { return steering_; }
    GameEventAdapter& game() { return game_; }

    // Plays every level. Throws std::runtime_error for an empty build list or a screenshot that
    // can't be written.
    AutoplaySummary Run();

    // Run() a level at a time (benchmarks step it frame by frame): the next level loaded (the
    // first one boots the build list's first scene with the run's seed) and started, its frames
    // while it plays, and its end reported.
    void StartLevel();
    [[nodiscard]] bool LevelPlaying() const;
    void PlayFrame();
    void FinishLevel();

private:
    void Frame();
    // Reports a scene the engine loaded since the last call.
    void ReportSceneLoad();
    // Loads the next level: the game's own next level, or the build list's next scene.
    void LoadNextLevel();
    // Whether the run takes screenshots (a renderer, a target and a folder).
    [[nodiscard]] bool Shooting() const;
    void Screenshot(int level, const std::string& moment);

    engine::Engine& engine_;
    AutoplayEvents& events_;
    AutoplaySettings settings_;
    SceneRenderer* renderer_;
    RenderTarget* target_;
    BotFinger bot_;
    GateSteering steering_;
    GameEventAdapter game_;
    AutoplaySummary summary_;
    int nextScene_ = 0;
    // The level playing (from 1), its frames so far, and the frames it is allowed.
    int level_ = 0;
    uint64_t levelFrame_ = 0;
    uint64_t framesPerLevel_ = 0;
    // Frames after a level's start worth a picture.
    uint64_t startShot_ = 0, middleShot_ = 0;
    bool needsLoad_ = true;
    // Set by the engine's scene-loaded event, reported once the frame's clock is known.
    bool sceneLoaded_ = false;
    engine::ActionList<engine::Scene&>::ListenerId sceneListener_ = 0;
};

}  // namespace app
