// What every command that runs the game sets up first: the registered types, the content folder
// loaded into the global asset library, and an engine with the platform's systems (input and UI
// events) holding the content's build list.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace app {

class GameSession {
public:
    // Loads the content in `contentDir`. nullptr when it has errors: they are printed to stderr.
    [[nodiscard]] static std::unique_ptr<GameSession> Load(const std::string& contentDir);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Engine& engine() { return engine_; }
    // The save the game reads and writes; set by the command (a file, or memory), which hands it
    // to game::SaveData. The session's end points SaveData back at its own memory store.
    std::unique_ptr<engine::KeyValueStore> save;

private:
    GameSession() = default;
    engine::Engine engine_;
};

}  // namespace app
