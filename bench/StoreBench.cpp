// Benchmarks of the SQLite save store: one committed SetInt (a changed value and an unchanged
// one) and one GetInt on a file in a temporary directory, beside the cost of one 4 KB write and
// fdatasync on the same disk, which a power-safe save write is measured against. Each is
// reported as the median over repetitions.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <stdexcept>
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
        store_ = engine::OpenSqliteStore(File("save.db"));
    }
    ~ScratchStore() {
        store_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    engine::KeyValueStore& store() { return *store_; }
    std::string File(const char* name) const { return (dir_ / name).string(); }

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

// Writing the value a key already holds, as the game does when a level reloads.
void BM_SqliteSetIntUnchanged(benchmark::State& state) {
    ScratchStore scratch;
    engine::KeyValueStore& store = scratch.store();
    for (size_t i = 0; i < kKeys.size(); ++i) store.SetInt(kKeys[i], static_cast<int32_t>(i));
    size_t index = 0;
    for (auto _ : state) {
        store.SetInt(kKeys[index], static_cast<int32_t>(index));
        index = (index + 1) % kKeys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteSetIntUnchanged)->Repetitions(5)->ReportAggregatesOnly(true);

// The disk's own price of durability: 4 KB written over the start of a file beside the save,
// then fdatasync.
void BM_Fdatasync4K(benchmark::State& state) {
    ScratchStore scratch;
    const std::string path = scratch.File("sync.bin");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    std::array<char, 4096> page{};
    for (auto _ : state) {
        page[0] = static_cast<char>(page[0] + 1);
        if (::pwrite(fd, page.data(), page.size(), 0) != static_cast<ssize_t>(page.size()) ||
            ::fdatasync(fd) != 0) {
            state.SkipWithError("write or fdatasync failed");
            break;
        }
    }
    ::close(fd);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Fdatasync4K)->Repetitions(5)->ReportAggregatesOnly(true);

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
