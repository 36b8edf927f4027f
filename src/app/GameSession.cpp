/*
 * Builds a session from a content folder: the content is loaded first, and only if that succeeds
 * is an engine made and given its scenes and UI input. Failure prints the problems and yields
 * null.
 */
#include "app/GameSession.h"

#include <cstdio>

#include "app/AppTypes.h"
#include "engine/ContentLoader.h"
#include "engine/Input.h"
#include "engine/InputState.h"
#include "engine/UIEventSystem.h"
#include "game/framework/SaveData.h"

namespace app {

std::unique_ptr<GameSession> GameSession::Load(const std::string& contentDir) {
    // Has to precede loading, since the loader is given this registry to work with.
    RegisterAppTypes();
    // The loader's own logging is off; the failure branch prints the problems itself.
    engine::ContentLoader loader(engine::TypeRegistry::Global(), engine::AssetLibrary::Global(),
                                 {.logProblems = false});
    if (!loader.LoadFolder(contentDir)) {
        for (const auto& p : loader.problems()) std::fprintf(stderr, "%s\n", p.ToString().c_str());
        std::fprintf(
            stderr,
            "pupline: the content in %s has %zu error(s); `pupline check-content %s` lists them\n",
            contentDir.c_str(), loader.errorCount(), contentDir.c_str());
        return nullptr;
    }
    std::unique_ptr<GameSession> session(new GameSession());
    engine::Engine& e = session->engine_;
    e.SetBuildList(loader.BuildList());
    engine::InputState& input = engine::Input::Simulate();
    e.AddSystem<engine::UIEventSystem>(e, input);
    return session;
}

GameSession::~GameSession() {
    // The engine goes first, so anything the game saves while shutting down still has its store.
    engine_.Shutdown();
    // The save goes with the session; the game must not write to it once it is gone.
    game::SaveData::SetStore(nullptr);
}

}  // namespace app
