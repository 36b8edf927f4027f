// Loading content: the reader, the checks and the commit over generated documents shaped like
// the game's (templates of objects with transforms, components, references, number lists and
// materials, one asset file), at 1, 8 and 64 MB. Reports the time per MB (ms_per_MB: Google
// Benchmark prints it with the "s" of an inverted rate, the number is milliseconds) and the most
// bytes the load held at once per byte of JSON (peak_bytes_per_byte; the budget is 4).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/EngineTypes.h"
#include "engine/content/JsonDocument.h"
#include "game/GameTypes.h"

namespace {

// One object of a template: a mesh with materials, a collider and a particle effect, and a
// child, written as a designer writes them (indented, one key a line where it is long).
void AppendObject(std::string& out, int i) {
    const std::string n = std::to_string(i);
    out += "    {\"name\": \"Piece" + n + "\", \"id\": \"piece" + n +
           "\",\n"
           "     \"transform\": {\"position\": [" +
           std::to_string(i % 7) + ", 0, " + std::to_string(i * 2) +
           ".5], \"rotation\": [0, 90, 0]},\n"
           "     \"components\": [\n"
           "       {\"type\": \"MeshRenderer\", \"fields\": {\n"
           "         \"primitive\": \"Cube\",\n"
           "         \"sharedMaterials\": [{\"asset\": \"Mat" +
           std::to_string(i % 8) +
           "\"}]}},\n"
           "       {\"type\": \"BoxCollider\", \"id\": \"box" +
           n +
           "\", \"fields\": {\"isTrigger\": true, \"size\": [1.5, 2, 0.25]}},\n"
           "       {\"type\": \"ParticleEffect\", \"fields\": {\n"
           "         \"duration\": 1.25, \"loop\": false, \"startColor\": \"#FFCC00\",\n"
           "         \"bursts\": [{\"time\": 0, \"count\": 12}, {\"time\": 0.5, \"count\": 4}]}}\n"
           "     ],\n"
           "     \"children\": [\n"
           "       {\"name\": \"Shadow\", \"transform\": {\"scale\": [1, 0.1, 1]},\n"
           "        \"components\": [{\"type\": \"SphereCollider\", \"fields\": {\"radius\": "
           "0.75}}]}\n"
           "     ]}";
}

// Documents adding up to about `bytes`: an asset file of materials, then templates of 200
// objects each.
std::vector<engine::ContentSource> MakeContent(size_t bytes) {
    std::vector<engine::ContentSource> sources;
    std::string assets = "{\"assets\": [\n";
    for (int m = 0; m < 8; ++m)
        assets += std::string(m ? ",\n" : "") + "  {\"type\": \"MaterialAsset\", \"name\": \"Mat" +
                  std::to_string(m) + "\", \"fields\": {\"baseColor\": [0.5, 0.25, 1, 1]}}";
    assets += "\n]}\n";
    size_t total = assets.size();
    sources.push_back({"assets.json", std::move(assets)});
    for (int t = 0; total < bytes; ++t) {
        std::string text = "{\"template\": {\n  \"name\": \"Block" + std::to_string(t) +
                           "\",\n  \"children\": [\n";
        for (int i = 0; i < 200; ++i) {
            if (i) text += ",\n";
            AppendObject(text, i);
        }
        text += "\n  ]\n}}\n";
        total += text.size();
        sources.push_back({"prefabs/block" + std::to_string(t) + ".json", std::move(text)});
    }
    return sources;
}

// The documents' bytes, which the rates below are per.
size_t TotalBytes(const std::vector<engine::ContentSource>& sources) {
    size_t bytes = 0;
    for (const auto& s : sources) bytes += s.text.size();
    return bytes;
}

// ms_per_MB and peak_bytes_per_byte for a run over `bytes` of JSON that held `peak` at most.
void ReportPerByte(benchmark::State& state, size_t bytes, int64_t peak) {
    const double mb = static_cast<double>(bytes) / (1 << 20);
    // Inverted rate: seconds / (iterations * mb / 1000) = milliseconds per MB.
    state.counters["ms_per_MB"] = benchmark::Counter(
        mb / 1e3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_bytes_per_byte"] =
        benchmark::Counter(static_cast<double>(peak) / static_cast<double>(bytes));
}

// Runs `load` on a fresh loader once per iteration (what it loaded is dropped outside the
// timing); returns the most bytes a load held at once.
template <class Load>
int64_t TimeLoads(benchmark::State& state, const engine::TypeRegistry& registry, Load&& load) {
    int64_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto library = std::make_unique<engine::AssetLibrary>();
        auto loader = std::make_unique<engine::ContentLoader>(
            registry, *library, engine::ContentLoader::Options{false});
        state.ResumeTiming();
        peak = std::max(peak, bench_support::PeakBytesOf([&] {
                            if (!load(*loader)) state.SkipWithError("the content has errors");
                        }));
        state.PauseTiming();
        loader.reset();
        library.reset();
        state.ResumeTiming();
    }
    return peak;
}

void BM_ContentLoad(benchmark::State& state) {
    const auto sources = MakeContent(static_cast<size_t>(state.range(0)) << 20);
    const size_t bytes = TotalBytes(sources);
    engine::TypeRegistry registry;
    engine::RegisterEngineTypes(registry);
    const int64_t peak =
        TimeLoads(state, registry, [&](engine::ContentLoader& l) { return l.Load(sources); });
    ReportPerByte(state, bytes, peak);
}
BENCHMARK(BM_ContentLoad)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game's own content folder, as `pupline` loads it at start-up.
void BM_GameContentLoad(benchmark::State& state) {
    engine::TypeRegistry registry;
    engine::RegisterEngineTypes(registry);
    game::RegisterGameTypes(registry);
    TimeLoads(state, registry,
              [](engine::ContentLoader& l) { return l.LoadFolder(PUPLINE_CONTENT_DIR); });
}
BENCHMARK(BM_GameContentLoad)->Unit(benchmark::kMillisecond);

// The JSON reader alone over the same documents, which the load above includes.
void BM_JsonRead(benchmark::State& state) {
    const auto sources = MakeContent(static_cast<size_t>(state.range(0)) << 20);
    const size_t bytes = TotalBytes(sources);
    int64_t peak = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<engine::JsonDocument>> docs;
        peak = std::max(peak, bench_support::PeakBytesOf([&] {
                            for (const auto& s : sources)
                                docs.push_back(engine::JsonDocument::Parse(s.text));
                        }));
        state.PauseTiming();
        docs.clear();
        state.ResumeTiming();
    }
    ReportPerByte(state, bytes, peak);
}
BENCHMARK(BM_JsonRead)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
