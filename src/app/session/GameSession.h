// What every command that runs the game sets up first: the registered types, the content folder
// loaded into the global asset library, an engine with the platform's systems (input and UI
// events) holding the content's build list, and the save handed to the game.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "app/kit/TestPublisherKit.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
class ContentLoader;
}

namespace app {

// What `pupline check-content` prints of a load: every problem, one a line, then
// "check-content: DIR: N error(s), M warning(s)".
void PrintContentReport(std::FILE* out, const engine::ContentLoader& loader,
                        const std::string& contentDir);

class GameSession {
public:
    // Loads the content in `contentDir`. nullptr when it has errors: the game does not start on
    // them, and the report check-content gives is printed to stderr.
    [[nodiscard]] static std::unique_ptr<GameSession> Load(const std::string& contentDir);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Engine& engine() { return engine_; }

    // Opens the save the game reads and writes and hands it to game::SaveData: the SQLite file at
    // `path` (created, with its folder, when missing), or with "" a save in memory for this run
    // only. False, with the reason on stderr after "pupline <command>: ", when the file can't be
    // used: damaged or foreign (left as it is), read-only or in a folder this process can't
    // write, or in use by another pupline. The session's end points SaveData back at its own
    // memory store.
    [[nodiscard]] bool OpenSave(const std::string& path, const char* command);
    // Hands `store` to game::SaveData as the save (the browser page's, opened by it).
    void UseSave(std::unique_ptr<engine::KeyValueStore> store);
    // Writes out what the save still holds back (at the end of a command that played).
    void Save();

    // Creates the stand-in publisher kit and installs it behind game::Pondrel, for the rest of
    // the session (it is uninstalled before the engine shuts down). False, with the reason on
    // stderr after "pupline <command>: ", when its analytics file can't be opened for append.
    [[nodiscard]] bool StartKit(KitSettings settings, const char* command);
    [[nodiscard]] TestPublisherKit* kit() { return kit_.get(); }

private:
    GameSession() = default;
    engine::Engine engine_;
    std::unique_ptr<engine::KeyValueStore> save_;
    std::unique_ptr<TestPublisherKit> kit_;
};

}  // namespace app
