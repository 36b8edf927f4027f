// One whole frame of `pupline autoplay`: the bot's finger, the engine's step with the game, and
// the event reports, set up through the app's session code as the command does (the content
// loaded, an in-memory save, reports printed to /dev/null). The argument is how many times longer
// than the authored levels the played levels are: their track pieces and gate rows repeated
// (written into a copy of the content in a temporary folder), so the frame's growth with the
// length of a level shows. Counters: the heap allocations a frame makes (on average; a frame that
// reports an event formats its line), and the share of quiet frames that allocate at all.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "AllocationCounter.h"
#include "app/bot/Autoplay.h"
#include "app/bot/AutoplayEvents.h"
#include "app/session/GameSession.h"
#include "engine/core/Asset.h"
#include "engine/core/Screen.h"
#include "game/framework/DataBank.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The JSON array that follows `"key":` in `text`, repeated `times` over: [a, b] -> [a, b, a, b].
void RepeatArray(std::string& text, const std::string& key, int times) {
    const size_t at = text.find("\"" + key + "\"");
    if (at == std::string::npos) throw std::runtime_error("no " + key + " in a level");
    const size_t open = text.find('[', at);
    size_t close = open;
    for (int depth = 0; close < text.size(); ++close) {
        if (text[close] == '[') ++depth;
        if (text[close] == ']' && --depth == 0) break;
    }
    const std::string items = text.substr(open + 1, close - open - 1);
    std::string repeated = items;
    for (int i = 1; i < times; ++i) repeated += ",\n" + items;
    text.replace(open + 1, close - open - 1, repeated);
}

// The game's content, with every level `times` as long; the authored folder itself for 1.
std::string ContentDir(int times) {
    const fs::path authored = PUPLINE_CONTENT_DIR;
    if (times == 1) return authored.string();
    const fs::path copy =
        fs::temp_directory_path() / ("pupline-bench-levels-x" + std::to_string(times));
    fs::remove_all(copy);
    fs::copy(authored, copy, fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(copy / "game" / "levels" / "prefabs")) {
        std::string level = ReadFile(entry.path());
        RepeatArray(level, "pieces", times);
        RepeatArray(level, "rows", times);
        std::ofstream(entry.path()) << level;
    }
    return copy.string();
}

// The autoplay frames of the content in `content`, measured; lines printed to `out`.
void PlayFrames(benchmark::State& state, const std::string& content, std::FILE* out) {
    // Each run loads its own content into the global library, as the command does, into a data
    // bank holding nothing from the run before.
    game::DataBank::ClearAllStoresForTests();
    engine::AssetLibrary::Global().Clear();
    auto session = app::GameSession::Load(content);
    if (!session || !session->OpenSave("", "bench")) {
        state.SkipWithError("the content did not load");
        return;
    }
    engine::Screen::SetSize(540, 960);
    app::AutoplayEvents events(out);
    app::AutoplaySettings settings;
    settings.levels = 1 << 30;
    settings.levelSeconds = 3600;
    app::Autoplay run(session->engine(), events, settings);
    run.StartLevel();
    // Quiet frames: no event reported in them or the frame before (a gate taken or a stage
    // reached sets up a new dog model, bound on the next frame), not a level's first.
    uint64_t allocations = 0, quietFrames = 0, quietAllocating = 0;
    int lastTotal = events.total();
    bool quiet = false;
    for (auto _ : state) {
        if (!run.LevelPlaying()) {
            state.PauseTiming();
            run.FinishLevel();
            run.StartLevel();
            lastTotal = events.total();
            quiet = false;
            state.ResumeTiming();
        }
        bench_support::CountAllocations counter;
        run.PlayFrame();
        const uint64_t made = counter.count();
        allocations += made;
        const bool reported = events.total() != lastTotal;
        if (quiet && !reported) {
            ++quietFrames;
            if (made > 0) ++quietAllocating;
        }
        quiet = !reported;
        lastTotal = events.total();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(frames > 0 ? static_cast<double>(allocations) / frames : 0);
    state.counters["quiet_frames_allocating"] = benchmark::Counter(
        quietFrames > 0 ? static_cast<double>(quietAllocating) / static_cast<double>(quietFrames)
                        : 0);
}

void BM_AutoplayFrame(benchmark::State& state) {
    const std::string content = ContentDir(static_cast<int>(state.range(0)));
    std::FILE* out = std::fopen("/dev/null", "w");
    PlayFrames(state, content, out);
    engine::AssetLibrary::Global().Clear();
    std::fclose(out);
    if (content != PUPLINE_CONTENT_DIR) fs::remove_all(content);
}
BENCHMARK(BM_AutoplayFrame)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
