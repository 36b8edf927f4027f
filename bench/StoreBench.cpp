// Benchmarks of the SQLite save store: one committed SetInt and one GetInt on a file in a
// temporary directory, reported as the median over repetitions.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// A save file in a fresh temporary directory, removed when the benchmark run ends.
class ScratchStore {
public:
    ScratchStore() {
        static int counter = 0;
        dir_ = fs::temp_directory_path() / ("pupline_store_bench_" + std::to_string(::getpid()) +
                                            "_" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        store_ = engine::OpenSqliteStore((dir_ / "save.db").string());
    }
    ~ScratchStore() {
        store_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    engine::KeyValueStore& store() { return *store_; }

private:
    fs::path dir_;
    std::unique_ptr<engine::KeyValueStore> store_;
};

const std::array<std::string, 8> kKeys = {"coins", "lives",      "level",        "score",
                                          "best",  "volume.sfx", "volume.music", "deaths"};

void BM_SqliteSetInt(benchmark::State& state) {
    ScratchStore scratch;
    engine::KeyValueStore& store = scratch.store();
    int32_t value = 0;
    size_t index = 0;
    for (auto _ : state) {
        store.SetInt(kKeys[index], value++);
        index = (index + 1) % kKeys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteSetInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SqliteGetInt(benchmark::State& state) {
    ScratchStore scratch;
    engine::KeyValueStore& store = scratch.store();
    for (size_t i = 0; i < kKeys.size(); ++i) store.SetInt(kKeys[i], static_cast<int32_t>(i));
    size_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(kKeys[index]));
        index = (index + 1) % kKeys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteGetInt)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
