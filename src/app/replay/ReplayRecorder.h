// Records a run into a replay file (ReplayFile.h) as it plays: the header when it starts, then
// every raw pointer event the engine's input queues (the one hook on engine::InputState), the
// focus changes, the screen resized, what the bot does beside its finger, and every frame's step.
// The command that steps the engine calls BeforeStep before each Engine::Step; a frame recorded
// allocates nothing.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "app/kit/TestPublisherKit.h"
#include "app/replay/ReplayFile.h"
#include "engine/core/ActionList.h"
#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/math/Rect.h"

namespace app {

class ReplayRecorder final : public engine::PointerEventObserver {
public:
    // Creates (or empties) the replay file at `path`; nullptr, with `error` set ("cannot write
    // the replay PATH: reason"), when it can't.
    [[nodiscard]] static std::unique_ptr<ReplayRecorder> Open(const std::string& path,
                                                              std::string* error);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Writes the header and watches `engine`'s input and focus from now on, before it boots.
    void Start(engine::Engine& engine, const ReplayHeader& header);
    // The frame about to be stepped with `dt`: a resized screen first, then the step.
    void BeforeStep(float dt);
    void EndLevel(std::string_view reason) { writer_.LevelEnd(reason); }
    void LoadScene(int buildIndex) { writer_.Load(buildIndex); }
    // Writes `done`, stops watching and closes the file. False, with `error` set, when a write
    // failed.
    [[nodiscard]] bool Finish(std::string* error);

    [[nodiscard]] const std::string& path() const { return path_; }
    void OnPointerEvent(const engine::PointerEvent& event) override { writer_.Pointer(event); }

private:
    ReplayRecorder(std::string path, std::FILE* file) : path_(std::move(path)), file_(file) {}
    void Stop();

    std::string path_;
    std::FILE* file_;
    ReplayWriter writer_{file_};
    engine::Engine* engine_ = nullptr;
    engine::InputState* input_ = nullptr;
    int width_ = 0, height_ = 0;
    engine::Rect safeArea_;
    engine::Listening<bool> focus_;
};

// The header of a run starting now on `engine`: the content's digest, the seed, the engine's
// screen, the kit's settings and the entries of the game's save.
[[nodiscard]] ReplayHeader HeaderForRun(engine::Engine& engine, uint64_t contentDigest,
                                        uint64_t seed, bool ads, const AdsAvailability& available,
                                        float advertSeconds);

// Opens the replay at `path` and starts it on `engine` (set up, not yet booted) with the digest of
// `contentDir`, the seed, the kit's settings and the game's save as they are. nullptr, with the
// reason on stderr after "pupline <command>: ", when the file can't be written or the content
// can't be read.
[[nodiscard]] std::unique_ptr<ReplayRecorder> StartRecording(const std::string& path,
                                                             engine::Engine& engine,
                                                             const std::string& contentDir,
                                                             uint64_t seed, const KitSettings& kit,
                                                             const char* command);

}  // namespace app
