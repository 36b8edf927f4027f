// The engine's sample content (fixtures/sample/): scenes, templates and assets of engine types
// and the sample components, loaded the way the app loads a content folder.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/content/ContentLoader.h"

namespace testing_support {

inline std::vector<engine::ContentSource> EngineSampleContent() {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(PUPLINE_ENGINE_FIXTURES) / "sample";
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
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
