#include "app/session/SavePath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace app {

std::string DefaultSavePath(const EnvironmentLookup& getenv) {
    namespace fs = std::filesystem;
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    if (const char* xdg = getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return (fs::path(xdg) / "pupline" / "save.db").string();
    if (const char* home = getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "pupline" / "save.db").string();
    return {};
}

std::string DefaultSavePath() {
    return DefaultSavePath([](const char* name) -> const char* { return std::getenv(name); });
}

std::unique_ptr<engine::KeyValueStore> OpenSave(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec)
            throw engine::StoreError("cannot create the save folder " + parent.string() + ": " +
                                     ec.message());
    }
    return engine::OpenSqliteStore(path);
}

}  // namespace app
