/*
 * Sets up and tears down one run of the game: content, engine, save and publisher kit. Load makes
 * the session; OpenSave or UseSave, then StartKit, complete it before the engine boots. The game
 * reaches the save and the kit through the globals SaveData and Pondrel, which are given bare
 * pointers to objects the session owns, so the destructor has to clear them.
 */
#include "app/session/GameSession.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "app/session/AppTypes.h"
#include "app/session/SavePath.h"
#include "engine/content/ContentLoader.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/ui/UIEventSystem.h"
#include "game/framework/SaveData.h"
#include "game/levels/Pondrel.h"

namespace app {

void PrintContentReport(std::FILE* out, const engine::ContentLoader& loader,
                        const std::string& contentDir) {
    for (const auto& p : loader.problems()) std::fprintf(out, "%s\n", p.ToString().c_str());
    std::fprintf(out, "check-content: %s: %zu error(s), %zu warning(s)\n", contentDir.c_str(),
                 loader.errorCount(), loader.warningCount());
}

std::unique_ptr<GameSession> GameSession::Load(const std::string& contentDir) {
    RegisterAppTypes();
    // The loader's own logging is off because PrintContentReport prints the problems when the load
    // fails.
    engine::ContentLoader loader(engine::TypeRegistry::Global(), engine::AssetLibrary::Global(),
                                 {.logProblems = false});
    if (!loader.LoadFolder(contentDir)) {
        PrintContentReport(stderr, loader, contentDir);
        std::fprintf(stderr, "pupline: the game does not start on content with errors\n");
        return nullptr;
    }
    // The constructor is private, which std::make_unique can't call.
    std::unique_ptr<GameSession> session(new GameSession());
    engine::Engine& e = session->engine_;
    e.SetContent(engine::TypeRegistry::Global(), engine::AssetLibrary::Global());
    e.SetBuildList(loader.BuildList());
    engine::InputState& input = engine::Input::Simulate();
    e.AddSystem<engine::UIEventSystem>(e, input);
    return session;
}

bool GameSession::OpenSave(const std::string& path, const char* command) {
    try {
        // If opening throws, save_ and the store SaveData uses stay as they were.
        save_ = path.empty() ? engine::MakeMemoryStore() : app::OpenSave(path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pupline %s: %s\n", command, e.what());
        return false;
    }
    game::SaveData::SetStore(save_.get());
    return true;
}

void GameSession::UseSave(std::unique_ptr<engine::KeyValueStore> store) {
    save_ = std::move(store);
    game::SaveData::SetStore(save_.get());
}

bool GameSession::StartKit(KitSettings settings, const char* command) {
    try {
        kit_ = std::make_unique<TestPublisherKit>(std::move(settings));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pupline %s: %s\n", command, e.what());
        return false;
    }
    // Reached only with a kit that was built, so a failed start leaves Pondrel as it was.
    game::Pondrel::Install(kit_.get());
    return true;
}

void GameSession::Save() {
    // Does nothing when no save was opened or handed over.
    if (save_) save_->Save();
}

GameSession::~GameSession() {
    // What the game says while it shuts down goes to no kit; the kit's adverts go with the engine.
    if (kit_ && game::Pondrel::Installed() == kit_.get()) game::Pondrel::Install(nullptr);
    // Shut down by hand because members are destroyed in reverse order: left to that, kit_ and
    // save_ would be gone before engine_.
    engine_.Shutdown();
    kit_.reset();
    // The save goes with the session; the game must not write to it once it is gone.
    game::SaveData::SetStore(nullptr);
}

}  // namespace app
