/*
 * Works out where the save, its analytics file and the cache live, and opens the save. The default
 * paths come from environment variables read through a lookup passed in, and the overloads without
 * arguments pass the real environment. An empty string means no place was found.
 */
#include "app/session/SavePath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace app {

namespace {

// A wrapper because the standard doesn't promise that a pointer to std::getenv itself can be
// taken.
const char* Getenv(const char* name) {
    return std::getenv(name);
}

// The game's folder under the XDG folder `variable`, else under `homeFallback` in HOME.
std::filesystem::path UserFolder(const EnvironmentLookup& getenv, const char* variable,
                                 const std::filesystem::path& homeFallback) {
    namespace fs = std::filesystem;
    // A relative XDG folder is invalid by the XDG rules and is ignored.
    if (const char* xdg = getenv(variable); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "pupline";
    // An empty HOME counts as unset; otherwise the result would be a path relative to the working
    // directory.
    if (const char* home = getenv("HOME"); home && *home)
        return fs::path(home) / homeFallback / "pupline";
    return {};
}

}  // namespace

std::string DefaultSavePath(const EnvironmentLookup& getenv) {
    const std::filesystem::path folder =
        UserFolder(getenv, "XDG_DATA_HOME", std::filesystem::path(".local") / "share");
    // The empty check comes first, since appending to an empty folder would give a bare "save.db".
    return folder.empty() ? std::string() : (folder / "save.db").string();
}

std::string DefaultSavePath() {
    return DefaultSavePath(Getenv);
}

std::string DefaultAnalyticsPath(const std::string& savePath) {
    if (savePath.empty()) return {};
    const std::filesystem::path save(savePath);
    // stem() drops just the last extension: "run.1.db" gives "run.1.analytics.jsonl".
    return (save.parent_path() / (save.stem().string() + ".analytics.jsonl")).string();
}

std::string DefaultCacheFolder(const EnvironmentLookup& getenv) {
    return UserFolder(getenv, "XDG_CACHE_HOME", ".cache").string();
}

std::string DefaultCacheFolder() {
    return DefaultCacheFolder(Getenv);
}

std::unique_ptr<engine::KeyValueStore> OpenSave(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, so there is no folder to make.
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        // Tests the error code, not the return value, which is also false when the folder already
        // exists.
        if (ec)
            throw engine::StoreError("cannot create the save folder " + parent.string() + ": " +
                                     ec.message());
    }
    return engine::OpenSqliteStore(path);
}

}  // namespace app
