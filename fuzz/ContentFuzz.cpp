// The content loader on a small content set (fuzz/fixture: assets, a level template, a scene
// and the build list, of engine and game types) with one document replaced by the input: the
// input's first byte picks which. Whatever the text, the load reports problems or loads, and
// what loaded builds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"
#include "game/framework/DataBank.h"

namespace {
struct Fixture {
    engine::TypeRegistry registry;
    std::vector<engine::ContentSource> sources;

    Fixture() {
        engine::RegisterEngineTypes(registry);
        game::RegisterGameTypes(registry);
        namespace fs = std::filesystem;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(PUPLINE_FUZZ_FIXTURE))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            sources.push_back({f.filename().string(), text.str()});
        }
        if (sources.empty()) __builtin_trap();
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    if (size == 0) return 0;
    std::vector<engine::ContentSource> sources = fixture.sources;
    sources[data[0] % sources.size()].text.assign(reinterpret_cast<const char*>(data + 1),
                                                  size - 1);
    {
        engine::AssetLibrary library;
        engine::ContentLoader loader(fixture.registry, library, {.logProblems = false});
        const bool ok = loader.Load(sources);
        if (ok != (loader.errorCount() == 0)) __builtin_trap();
        for (const engine::ContentProblem& p : loader.problems())
            if (p.message.empty() || p.file.empty()) __builtin_trap();
    }
    // The data bank's stores live for the process and hold the loaded value assets' handlers
    // (the game loads its content once); each input has a library of its own, so the stores go
    // with it, as between tests.
    game::DataBank::ClearAllStoresForTests();
    return 0;
}
