/*
 * Writes a live run out as a replay, fed from two sides: input and focus changes arrive through
 * callbacks as they happen, while screen size and safe area are polled in BeforeStep. The order is
 * Open, Start, BeforeStep ahead of each engine step, then Finish. Only Finish writes `done`, so a
 * recorder destroyed without it leaves a file that does not count as a whole replay.
 */
#include "app/replay/ReplayRecorder.h"

#include <cerrno>
#include <cstring>

#include "app/replay/ContentDigest.h"
#include "engine/core/Screen.h"
#include "game/framework/SaveData.h"

namespace app {

// Opening with "wb" empties a file already at `path`.
std::unique_ptr<ReplayRecorder> ReplayRecorder::Open(const std::string& path, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (error) *error = "cannot write the replay " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<ReplayRecorder>(new ReplayRecorder(path, file));
}

ReplayRecorder::~ReplayRecorder() {
    Stop();
    if (file_) std::fclose(file_);
}

void ReplayRecorder::Start(engine::Engine& engine, const ReplayHeader& header) {
    engine_ = &engine;
    // The header goes out before the observers are attached, so no event line can precede it.
    writer_.Header(header);
    width_ = header.width;
    height_ = header.height;
    // A run starts on the whole screen as its safe area, as a replay does.
    safeArea_ = engine::Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
    input_ = engine.GetSystem<engine::InputState>();
    if (input_) input_->SetObserver(this);
    focus_.Listen(engine.focusChanged(), [this](bool focused) { writer_.Focus(focused); });
}

// Compares with the last values written, so several resizes between two steps leave one line:
// 540x960 turned to 960x540 gives `size 960 540`. The step is written last because a replay
// applies the lines above it first.
void ReplayRecorder::BeforeStep(float dt) {
    if (engine_) {
        const engine::ScreenState& screen = engine_->screen();
        if (screen.width != width_ || screen.height != height_) {
            width_ = screen.width;
            height_ = screen.height;
            writer_.Size(width_, height_);
        }
        const engine::Rect area = engine::Screen::safeArea();
        if (!ReplayItem::SameRect(area, safeArea_)) {
            safeArea_ = area;
            writer_.SafeArea(area);
        }
    }
    writer_.Step(dt);
}

void ReplayRecorder::Stop() {
    // Detaches only itself, leaving an observer set later by someone else in place.
    if (input_ && input_->observer() == this) input_->SetObserver(nullptr);
    input_ = nullptr;
    focus_.Stop();
}

bool ReplayRecorder::Finish(std::string* error) {
    Stop();
    if (!file_) return true;
    writer_.Done();
    // Read before closing, as the stream is gone afterwards. The close is checked too, because it
    // flushes buffered lines and can fail by itself.
    const bool failed = std::ferror(file_) != 0;
    const bool closed = std::fclose(file_) == 0;
    // Keeps the destructor from closing the file a second time.
    file_ = nullptr;
    if (!failed && closed) return true;
    if (error) *error = "cannot write the replay " + path_ + ": " + std::strerror(errno);
    return false;
}

ReplayHeader HeaderForRun(engine::Engine& engine, uint64_t contentDigest, uint64_t seed, bool ads,
                          const AdsAvailability& available, float advertSeconds) {
    ReplayHeader h;
    h.content = contentDigest;
    h.seed = seed;
    h.width = engine.screen().width;
    h.height = engine.screen().height;
    h.ads = ads;
    h.available = available;
    h.advertSeconds = advertSeconds;
    // Has to be taken before the run changes the save, since playback starts from these entries.
    h.save = game::SaveData::Store().Entries();
    return h;
}

std::unique_ptr<ReplayRecorder> StartRecording(const std::string& path, engine::Engine& engine,
                                               const std::string& contentDir, uint64_t seed,
                                               const KitSettings& kit, const char* command) {
    std::string error;
    const std::optional<uint64_t> digest = ContentDigest(contentDir, &error);
    std::unique_ptr<ReplayRecorder> recorder;
    // Opened only once the digest is known, so an unreadable content folder leaves an existing
    // replay at `path` untouched.
    if (digest) recorder = ReplayRecorder::Open(path, &error);
    if (!recorder) {
        std::fprintf(stderr, "pupline %s: %s\n", command, error.c_str());
        return nullptr;
    }
    recorder->Start(
        engine, HeaderForRun(engine, *digest, seed, kit.ads, kit.availability, kit.advertSeconds));
    return recorder;
}

}  // namespace app
