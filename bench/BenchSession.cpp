/*
 * Opens and closes benchmark sessions on the game's content, and drives a booted game from its
 * menu into the race. Opening empties the process-wide asset library and data bank before loading,
 * so sessions have to follow one another, not overlap. The first request for a given level length
 * copies the content folder and rewrites its level files; later ones get the same path back.
 */
#include "BenchSession.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/bot/BotFinger.h"
#include "app/bot/ButtonPress.h"
#include "engine/core/Asset.h"
#include "engine/core/Screen.h"
#include "game/framework/DataBank.h"
#include "game/run/PlayerController.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

// The copies made so far, removed when the process ends.
struct Copies {
    std::map<int, fs::path> byTimes;
    ~Copies() {
        for (const auto& [times, dir] : byTimes) {
            // The error code overload keeps a failed removal from throwing out of a destructor at
            // exit.
            std::error_code ignored;
            fs::remove_all(dir, ignored);
        }
    }
};

void Lengthen(const fs::path& levelFile, int times) {
    std::ifstream in(levelFile);
    if (!in) throw std::runtime_error("cannot read " + levelFile.string());
    nlohmann::json level = nlohmann::json::parse(in);
    for (nlohmann::json& component : level["template"]["components"]) {
        if (component["type"] != "LevelTrack") continue;
        nlohmann::json& layout = component["fields"]["layout"];
        for (const char* list : {"pieces", "rows"}) {
            // A copy by value, since the loop appends to the array it came from. With `times` 4 it
            // appends three more rounds, so 5 pieces become 20.
            const nlohmann::json once = layout[list];
            for (int i = 1; i < times; ++i)
                for (const nlohmann::json& item : once) layout[list].push_back(item);
        }
    }
    std::ofstream(levelFile) << level.dump(1);
}

}  // namespace

const fs::path& ContentWithLevelsTimes(int times) {
    static const fs::path authored = PUPLINE_CONTENT_DIR;
    static Copies copies;
    if (times == 1) return authored;
    if (auto it = copies.byTimes.find(times); it != copies.byTimes.end()) return it->second;
    const fs::path dir =
        fs::temp_directory_path() / ("pupline-bench-levels-x" + std::to_string(times));
    // The name depends only on `times`, so an earlier process may have left this folder, and
    // fs::copy fails on files that already exist.
    fs::remove_all(dir);
    fs::copy(authored, dir, fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(dir / "game" / "levels" / "prefabs"))
        Lengthen(entry.path(), times);
    // Recorded only after every level is rewritten, so a throw above leaves no half-made copy for
    // later calls to find.
    return copies.byTimes[times] = dir;
}

std::unique_ptr<app::GameSession> OpenAutoplaySession(int times) {
    engine::AssetLibrary::Global().Clear();
    game::DataBank::ClearAllStoresForTests();
    auto session = app::GameSession::Load(ContentWithLevelsTimes(times).string());
    if (!session) throw std::runtime_error("the content did not load");
    engine::Screen::SetSize(540, 960);
    if (!session->OpenSave("", "bench")) throw std::runtime_error("no save");
    // The kit as the command installs it (banner, adverts), its analytics written nowhere.
    if (!session->StartKit(app::KitSettings{}, "bench")) throw std::runtime_error("no kit");
    return session;
}

void CloseAutoplaySession(std::unique_ptr<app::GameSession>& session) {
    session.reset();
    engine::AssetLibrary::Global().Clear();
}

void StartRaceFromMenu(engine::Engine& engine, float frame) {
    const auto step = [&] { engine.Step(frame); };
    const std::optional<engine::Vector2> play =
        app::WaitForLabelledButton(engine, "Play", step, 600);
    if (!play) throw std::runtime_error("the menu showed no Play button");
    app::Tap(*play, app::BotFinger::kFingerId, step);
    for (int i = 0; i < 600; ++i) {
        // Looked up again before each step, as it may still be null; at 1/60 s a frame, 600 steps
        // give the race 10 seconds to start.
        if (game::PlayerController* c = game::PlayerController::Instance().get(); c && c->canMove)
            return;
        step();
    }
    throw std::runtime_error("pressing Play did not start the race");
}

}  // namespace bench
