// The engine's sample content: every document of the content folder except the game's own
// (under content/game/), whose types the engine tests don't register, and the build list, which
// names the game's scenes.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/ContentLoader.h"

namespace testing_support {

inline std::vector<engine::ContentSource> EngineSampleContent() {
    namespace fs = std::filesystem;
    const fs::path root = PUPLINE_CONTENT_DIR;
    const fs::path game = root / "game";
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path& p = entry.path();
        const auto rel = p.lexically_relative(game);
        const bool inGame = !rel.empty() && *rel.begin() != "..";
        const bool buildList = p == root / "build.json";
        if (entry.is_regular_file() && p.extension() == ".json" && !inGame && !buildList) files.push_back(p);
    }
    std::sort(files.begin(), files.end());  // the loader's own order: by path
    std::vector<engine::ContentSource> sources;
    for (const fs::path& p : files) {
        std::ifstream in(p);
        std::stringstream text;
        text << in.rdbuf();
        sources.push_back({p.string(), text.str()});
    }
    return sources;
}

}  // namespace testing_support
