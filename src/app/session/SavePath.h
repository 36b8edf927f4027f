// Where the save file lives: $XDG_DATA_HOME/pupline/save.db, else ~/.local/share/pupline/save.db;
// and what can be rebuilt any time (the compiled shaders): $XDG_CACHE_HOME/pupline/, else
// ~/.cache/pupline/.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace app {

// Reads an environment variable (nullptr when unset); tests pass their own.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The user's save file path, or "" when neither XDG_DATA_HOME (absolute) nor HOME is set.
[[nodiscard]] std::string DefaultSavePath(const EnvironmentLookup& getenv);
[[nodiscard]] std::string DefaultSavePath();

// The stand-in publisher kit's analytics file kept beside a save: its folder, its stem and
// ".analytics.jsonl" (save.db -> save.analytics.jsonl); "" for "".
[[nodiscard]] std::string DefaultAnalyticsPath(const std::string& savePath);

// The user's cache folder for the game, or "" when neither XDG_CACHE_HOME (absolute) nor HOME is
// set.
[[nodiscard]] std::string DefaultCacheFolder(const EnvironmentLookup& getenv);
[[nodiscard]] std::string DefaultCacheFolder();

// Opens (creating it and its folder when needed) the SQLite save at `path`. Throws
// engine::StoreError naming the file when the folder can't be made or the file isn't a save.
[[nodiscard]] std::unique_ptr<engine::KeyValueStore> OpenSave(const std::string& path);

}  // namespace app
