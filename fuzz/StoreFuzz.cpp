// Opening a save file of any bytes: the SQLite store refuses a damaged or foreign file with a
// StoreError, or opens it; then every key it holds reads as each type, and it closes.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace {
// The keys of the save file, read straight from SQLite (the store has no listing).
std::vector<std::string> Keys(const std::string& path) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key FROM entries LIMIT 1000", -1, &st, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* k = sqlite3_column_text(st, 0);
                keys.emplace_back(k ? reinterpret_cast<const char*>(k) : "",
                                  static_cast<size_t>(sqlite3_column_bytes(st, 0)));
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return keys;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("pupline_fuzz_store_" + std::to_string(getpid()) + ".db"))
                                        .string();
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::remove((path + suffix).c_str());
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        auto store = engine::OpenSqliteStore(path);
        for (const std::string& key : Keys(path)) {
            if (!store->HasKey(key)) continue;
            store->GetInt(key, -1);
            store->GetFloat(key, -1.0f);
            store->GetString(key, "none");
        }
        store->HasKey("absent");
    } catch (const engine::StoreError&) {
        // Refused cleanly: a damaged file or not a save store.
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::remove((path + suffix).c_str());
    return 0;
}
