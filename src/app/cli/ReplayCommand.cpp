// `pupline replay FILE`: a recorded run played back headless on the content it was recorded on,
// from the save it started with (in memory: a replay never writes the player's save), printing
// the game's event lines and the final state line as the run printed them.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/bot/AutoplayEvents.h"
#include "app/bot/GameEventLines.h"
#include "app/cli/Commands.h"
#include "app/cli/HeadlessRendering.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayRun.h"
#include "app/session/GameSession.h"

namespace app {

namespace {

// The frame the pictures are taken in, made or resized to the game's screen. Throws
// std::runtime_error naming the size when the GL can't hold a frame of it (a damaged file's).
void FitTarget(std::unique_ptr<RenderTarget>& target, int width, int height) {
    try {
        if (target)
            target->Resize(width, height);
        else
            target = std::make_unique<RenderTarget>(width, height);
    } catch (const std::exception& ex) {
        throw std::runtime_error("cannot render a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " screen headless: " + ex.what());
    }
}

}  // namespace

int RunReplay(const Options& options) {
    const std::string& path = options.replayPath;
    const std::optional<Replay> loaded = LoadReplay(path, options.contentDir, "replay");
    if (!loaded) return 1;
    const Replay& replay = *loaded;

    Headless gl;  // outlives the game, which ends first
    const bool shots = !options.screenshotDir.empty();
    if (shots) {
        if (!gl.StartRenderer("replay")) return 1;
        try {
            FitTarget(gl.target, replay.header.width, replay.header.height);
        } catch (const std::exception& ex) {
            std::fprintf(stderr, "pupline replay: %s: %s\n", path.c_str(), ex.what());
            return 1;
        }
        std::error_code ec;
        std::filesystem::create_directories(options.screenshotDir, ec);
        if (ec) {
            std::fprintf(stderr, "pupline replay: cannot create the screenshot folder %s: %s\n",
                         options.screenshotDir.c_str(), ec.message().c_str());
            return 1;
        }
    }
    auto session = GameSession::Load(options.contentDir);
    if (!session) return 1;
    AutoplayEvents events(
        stdout, options.json ? AutoplayEvents::Format::Json : AutoplayEvents::Format::Text);
    engine::Engine& e = session->engine();
    const auto shoot = [&](GameEventLines& lines) {
        if (!events.screenshotRequested()) return;
        if (!shots) {
            events.ClearScreenshotRequests();
            return;
        }
        int n = 0;
        for (const std::string& kind : events.TakeScreenshotRequests()) {
            // Named by the level's frame and the kind; a second of a kind in one frame gets
            // its own file.
            char name[96];
            const unsigned long long frame = e.time().frameCount - lines.levelStartFrame();
            if (n++ == 0)
                std::snprintf(name, sizeof name, "level%02d-f%llu-%s.png", lines.level(), frame,
                              kind.c_str());
            else
                std::snprintf(name, sizeof name, "level%02d-f%llu-%s-%d.png", lines.level(), frame,
                              kind.c_str(), n);
            const std::string file = (std::filesystem::path(options.screenshotDir) / name).string();
            // The picture is of the screen as it is now: the run may have resized it.
            FitTarget(gl.target, e.screen().width, e.screen().height);
            gl.target->Bind();
            gl.renderer->Render(e);
            if (std::string reason; !gl.target->Read().WritePng(file, &reason))
                throw std::runtime_error("cannot write the screenshot " + file + ": " + reason);
            events.Report("screenshot", {{"file", file}});
        }
    };
    return PlayReplay(*session, replay, path, options.contentDir, events, shoot, "replay") ? 0 : 1;
}

}  // namespace app
