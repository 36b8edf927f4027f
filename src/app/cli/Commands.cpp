#include "app/cli/Commands.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>

#include "app/audio/GameAudio.h"
#include "app/bot/Autoplay.h"
#include "app/bot/AutoplayEvents.h"
#include "app/bot/GameEventLines.h"
#include "app/cli/HeadlessRendering.h"
#include "app/kit/AnalyticsSummary.h"
#include "app/render/ContactSheet.h"
#include "app/render/FontAtlas.h"
#include "app/render/Gl.h"
#include "app/render/RenderTarget.h"
#include "app/render/SceneRenderer.h"
#include "app/render/Window.h"
#include "app/replay/ReplayRecorder.h"
#include "app/session/AppTypes.h"
#include "app/session/GameSession.h"
#include "app/session/PreviewLevel.h"
#include "app/session/SavePath.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "game/presentation/PlayerSettings.h"

namespace app {

int RunCheckContent(const Options& options) {
    RegisterAppTypes();
    // A library of its own: checking loads nothing into the running game.
    engine::AssetLibrary library;
    engine::ContentLoader loader(engine::TypeRegistry::Global(), library, {.logProblems = false});
    loader.LoadFolder(options.contentDir);
    PrintContentReport(stdout, loader, options.contentDir);
    return loader.errorCount() > 0 ? 1 : 0;
}

namespace {

// --analytics, or the file beside the save at `savePath` ("" : the save in memory, no file).
std::string AnalyticsPathFor(const Options& options, const std::string& savePath) {
    return options.analyticsPath.empty() ? DefaultAnalyticsPath(savePath) : options.analyticsPath;
}

// The kit of play and autoplay.
KitSettings KitSettingsFor(const Options& options, const std::string& savePath) {
    KitSettings kit;
    kit.analyticsPath = AnalyticsPathFor(options, savePath);
    kit.ads = !options.noAds;
    kit.availability = options.adsAvailable;
    return kit;
}

// JSON lines appended to the SQLite save would damage it.
bool AnalyticsIsTheSave(const KitSettings& kit, const std::string& savePath, const char* command) {
    if (kit.analyticsPath.empty() || savePath.empty()) return false;
    std::error_code ec1, ec2;
    const auto analytics = std::filesystem::weakly_canonical(kit.analyticsPath, ec1);
    const auto save = std::filesystem::weakly_canonical(savePath, ec2);
    if (ec1 || ec2 || analytics != save) return false;
    std::fprintf(stderr, "pupline %s: --analytics %s is the save; give another file\n", command,
                 kit.analyticsPath.c_str());
    return true;
}

// Opens the save at `savePath` and starts the kit behind it, as play and autoplay do. False, with
// the reason on stderr, when either fails or the analytics file would be the save itself.
bool OpenSaveAndKit(GameSession& session, const Options& options, const std::string& savePath,
                    const char* command) {
    const KitSettings kit = KitSettingsFor(options, savePath);
    if (AnalyticsIsTheSave(kit, savePath, command)) return false;
    return session.OpenSave(savePath, command) && session.StartKit(kit, command);
}

// The settings given on the command line, written into the open save as the player's own, so
// they hold from the first frame and in later runs.
void WritePlayerSettings(const Options& options) {
    using game::PlayerSettings;
    if (options.sensitivity) PlayerSettings::SetSteeringSensitivity(*options.sensitivity);
    if (options.volume) PlayerSettings::SetVolume(*options.volume);
    if (options.haptics) PlayerSettings::SetHaptics(*options.haptics);
    if (options.reducedMotion) PlayerSettings::SetReducedMotion(*options.reducedMotion);
    if (options.fpsCap) PlayerSettings::SetFrameRateCap(*options.fpsCap);
    PlayerSettings::Apply();
}

// Writes the end of a recording; false, with the reason on stderr, when the file failed.
bool FinishRecording(ReplayRecorder* recorder, const char* command) {
    std::string error;
    if (!recorder || recorder->Finish(&error)) return true;
    std::fprintf(stderr, "pupline %s: %s\n", command, error.c_str());
    return false;
}

// Enough to see what is wrong without burying the summary.
constexpr size_t kSkippedShown = 10;

}  // namespace

int RunAnalytics(const Options& options) {
    const std::string path = AnalyticsPathFor(options, DefaultSavePath());
    if (path.empty()) {
        std::fprintf(stderr,
                     "pupline analytics: neither XDG_DATA_HOME nor HOME is set; give the file as "
                     "pupline analytics FILE\n");
        return 1;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "pupline analytics: cannot read the analytics file %s: %s\n",
                     path.c_str(), std::strerror(errno));
        return 1;
    }
    const AnalyticsSummary summary = SummariseAnalytics(in);
    // errno says nothing reliable once a stream has failed.
    if (in.bad()) {
        std::fprintf(stderr, "pupline analytics: cannot read the analytics file %s: read error\n",
                     path.c_str());
        return 1;
    }
    // A save or any other file given by mistake; an empty one is a file nothing was written to.
    if (summary.events == 0 && !summary.skipped.empty()) {
        std::fprintf(stderr,
                     "pupline analytics: %s is not an analytics file (none of its %d lines is a "
                     "JSON object with an \"event\")\n",
                     path.c_str(), summary.lines);
        return 1;
    }
    for (size_t i = 0; i < summary.skipped.size() && i < kSkippedShown; ++i)
        std::fprintf(stderr, "pupline analytics: %s:%d: skipped, %s\n", path.c_str(),
                     summary.skipped[i].line, summary.skipped[i].reason.c_str());
    if (summary.skipped.size() > kSkippedShown)
        std::fprintf(stderr, "pupline analytics: ... and %zu more\n",
                     summary.skipped.size() - kSkippedShown);
    std::printf("%s", FormatAnalyticsSummary(summary, path).c_str());
    return 0;
}

int RunPlay(const Options& options) {
    // The content first: the game never starts on content with errors, display or not.
    auto loaded = GameSession::Load(options.contentDir);
    if (!loaded) return 1;
    std::string error;
    auto window = Window::Open("pupline", 540, 960, &error);
    if (!window) {
        std::fprintf(
            stderr,
            "pupline play: %s.\n"
            "  To play headless, run `pupline autoplay --levels 3 --screenshots shots/`.\n",
            error.c_str());
        return 1;
    }
    // Silent where the machine has no sound.
    auto audio = GameAudio::Open();
    auto renderer = SceneRenderer::Create(&error, DefaultCacheFolder());
    if (!renderer) {
        std::fprintf(stderr, "pupline play: %s\n", error.c_str());
        return 1;
    }
    const std::string savePath = options.savePath.empty() ? DefaultSavePath() : options.savePath;
    if (savePath.empty()) {
        std::fprintf(stderr,
                     "pupline play: neither XDG_DATA_HOME nor HOME is set; give the save with "
                     "--save FILE\n");
        return 1;
    }
    // Held from here, so the game ends before the renderer and the window go.
    auto session = std::move(loaded);
    if (options.preview) session->engine().SetBuildList({{"preview", BuildPreviewLevel}});
    if (!OpenSaveAndKit(*session, options, savePath, "play")) return 1;
    WritePlayerSettings(options);
    audio->FollowThePlayer();
    if (session->engine().buildList().empty()) {
        std::fprintf(stderr, "pupline play: the content's build list has no scene\n");
        return 1;
    }
    engine::Engine& e = session->engine();
    engine::InputState& input = engine::Input::Simulate();
    const SafeAreaCuts cuts{options.safeAreaTop, options.safeAreaBottom};
    // The game's screen is the portrait viewport in the window, not the window.
    auto fitScreen = [&] {
        const PixelRect v = window->viewport();
        if (v.width < 1 || v.height < 1) return;  // minimised to nothing: keep the last size
        engine::Screen::SetSize(v.width, v.height);
        engine::Screen::SetSafeArea(SafeAreaFor(v.width, v.height, cuts));
    };
    fitScreen();
    // The game's lines, when asked for, and the recording: both from before the boot on.
    std::unique_ptr<AutoplayEvents> events;
    std::unique_ptr<GameEventLines> lines;
    if (options.events) {
        events = std::make_unique<AutoplayEvents>(
            stdout, options.json ? AutoplayEvents::Format::Json : AutoplayEvents::Format::Text);
        lines = std::make_unique<GameEventLines>(*events);
        lines->WatchKit(session->kit());
    }
    const uint64_t seed = options.seed.value_or(1);
    std::unique_ptr<ReplayRecorder> recorder;
    if (!options.recordPath.empty()) {
        recorder = StartRecording(options.recordPath, e, options.contentDir, seed,
                                  session->kit()->settings(), "play");
        if (!recorder) return 1;
    }
    engine::Random::InitState(seed);
    if (lines)
        lines->Boot(e);
    else
        e.Boot(0);
    FramePacer pacer;
    auto last = FramePacer::Clock::now();
    while (window->PumpEvents(input)) {
        fitScreen();
        e.SetFocused(window->focused());
        const auto now = FramePacer::Clock::now();
        // A stall (a dragged window, a breakpoint) is one long frame, not a burst of catching up.
        const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        last = now;
        if (recorder) recorder->BeforeStep(dt);
        e.Step(dt);
        if (lines) lines->AfterFrame();
        window->BindGameSurface();
        renderer->Render(e);
        window->Present();
        WaitUntil(pacer.NextFrameAt(FramePacer::Clock::now(), e.time().targetFrameRate));
    }
    // Closing the window mid-run loses nothing: every write is already in the save; what the
    // store still holds back goes now, and the session shuts the game down before the window.
    session->Save();
    if (lines) lines->ReportState();
    return FinishRecording(recorder.get(), "play") ? 0 : 1;
}

int RunScreenshot(const Options& options) {
    Headless gl;  // outlives the game, which ends first
    std::unique_ptr<GameSession> session;
    if (!options.preview) {
        session = GameSession::Load(options.contentDir);
        if (!session) return 1;
    }
    if (!gl.Start(options.width, options.height, "screenshot")) return 1;
    std::unique_ptr<engine::Engine> bare;
    engine::Engine* e = nullptr;
    if (options.preview) {
        bare = std::make_unique<engine::Engine>();
        bare->SetBuildList({{"preview", BuildPreviewLevel}});
        e = bare.get();
    } else {
        e = &session->engine();
        const int scenes = static_cast<int>(e->buildList().size());
        if (options.scene >= scenes) {
            std::fprintf(
                stderr,
                "pupline screenshot: --scene %d is out of range: the build list has %d scene(s)\n",
                options.scene, scenes);
            return 2;
        }
    }
    engine::Screen::SetSize(options.width, options.height);
    engine::Screen::SetSafeArea(
        SafeAreaFor(options.width, options.height, {options.safeAreaTop, options.safeAreaBottom}));
    e->Boot(options.preview ? 0 : options.scene);
    for (int i = 0; i < options.frames; ++i) e->Step(1.0f / options.fps);
    gl.target->Bind();
    gl.renderer->Render(*e);
    if (std::string reason; !gl.target->Read().WritePng(options.out, &reason)) {
        std::fprintf(stderr, "pupline screenshot: cannot write %s: %s\n", options.out.c_str(),
                     reason.c_str());
        return 1;
    }
    std::printf("screenshot: %s (%d x %d, scene '%s' after %d frames)\n", options.out.c_str(),
                options.width, options.height, e->activeScene().name().c_str(), options.frames);
    if (bare) bare->Shutdown();
    return 0;
}

int RunAutoplay(const Options& options) {
    AutoplayEvents events(
        stdout, options.json ? AutoplayEvents::Format::Json : AutoplayEvents::Format::Text);
    Headless gl;  // outlives the game, which ends first
    auto session = GameSession::Load(options.contentDir);
    if (!session) return 1;
    const bool shots = !options.screenshotDir.empty();
    if (shots && !gl.Start(options.width, options.height, "autoplay")) return 1;
    engine::Screen::SetSize(options.width, options.height);
    engine::Screen::SetSafeArea(
        SafeAreaFor(options.width, options.height, {options.safeAreaTop, options.safeAreaBottom}));
    // Without --save the run plays on a save of its own, in memory.
    if (!OpenSaveAndKit(*session, options, options.savePath, "autoplay")) return 1;
    WritePlayerSettings(options);
    AutoplaySettings settings;
    settings.levels = options.levels;
    settings.seed = options.seed.value_or(1);
    settings.fps = options.fps;
    settings.levelSeconds = options.levelSeconds;
    // A screenshot tour shows the Fail screen too, unless told otherwise.
    settings.failLevel = options.failLevel.value_or(shots ? TourFailLevel(options.levels) : 0);
    settings.choice = options.choice;
    settings.buyUpgrades = !options.noUpgrades;
    settings.skill = options.skill;
    settings.screenshotDir = options.screenshotDir;
    events.Report("autoplay",
                  {{"content", options.contentDir},
                   {"scenes", static_cast<int64_t>(session->engine().buildList().size())},
                   {"levels", options.levels},
                   {"seed", static_cast<int64_t>(settings.seed)},
                   {"fps", options.fps},
                   {"skill", SkillName(settings.skill)},
                   {"save", options.savePath.empty() ? std::string("memory") : options.savePath}});
    Autoplay run(session->engine(), events, settings, gl.renderer.get(), gl.target.get());
    // Every analytics line the kit makes is one of the run's.
    run.lines().WatchKit(session->kit());
    run.WatchKit(session->kit());
    // Every picture of the run on one page, its labels in the font the game's labels use.
    std::unique_ptr<FontAtlas> sheetFont;
    std::unique_ptr<ContactSheet> sheet;
    if (shots) {
        std::string error;
        sheetFont = FontAtlas::Load(FontAtlas::kDefaultFont, &error);
        if (!sheetFont) {
            std::fprintf(stderr, "pupline autoplay: no contact sheet: %s\n", error.c_str());
            return 1;
        }
        sheet = std::make_unique<ContactSheet>(*sheetFont);
        run.CollectPictures(sheet.get());
    }
    std::unique_ptr<ReplayRecorder> recorder;
    if (!options.recordPath.empty()) {
        recorder = StartRecording(options.recordPath, session->engine(), options.contentDir,
                                  settings.seed, session->kit()->settings(), "autoplay");
        if (!recorder) return 1;
        run.Record(recorder.get());
    }
    AutoplaySummary summary;
    try {
        summary = run.Run();
        session->Save();
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "pupline autoplay: %s\n", ex.what());
        // What was played is kept: its replay shows how the run came to stop.
        (void)FinishRecording(recorder.get(), "autoplay");
        return 1;
    }
    if (sheet && sheet->count() > 0) {
        const std::string path =
            (std::filesystem::path(options.screenshotDir) / "contact.png").string();
        if (std::string reason; !sheet->Write(path, &reason)) {
            std::fprintf(stderr, "pupline autoplay: cannot write the contact sheet %s: %s\n",
                         path.c_str(), reason.c_str());
            return 1;
        }
        events.Report(
            "screenshot",
            {{"file", path}, {"pictures", sheet->count()}, {"left_out", sheet->leftOut()}});
    }
    run.lines().ReportState();
    if (!FinishRecording(recorder.get(), "autoplay")) return 1;
    const double fps =
        summary.wallSeconds > 0 ? static_cast<double>(summary.frames) / summary.wallSeconds : 0;
    events.Report("summary", {{"levels", summary.levels},
                              {"frames", summary.frames},
                              {"game_seconds", summary.gameSeconds},
                              {"wall_seconds", summary.wallSeconds},
                              {"frames_per_second", fps},
                              {"gates", events.Count("gate")},
                              {"events", events.total()},
                              {"screenshots", summary.screenshots},
                              {"purchases", summary.purchases},
                              {"money_spent", summary.moneySpent},
                              {"coins_thrown", summary.coinsThrown},
                              {"coins_landed", summary.coinsLanded},
                              {"shelter_visits", summary.shelterVisits}});
    return 0;
}

int RunCommandLine(std::span<const std::string> args) {
    const ParseResult parsed = ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "pupline: %s\n\n%s", parsed.error.c_str(), Usage());
        return 2;
    }
    const Options& o = *parsed.options;
    switch (o.command) {
        case Command::Help:
            std::printf("%s", Usage());
            return 0;
        case Command::Play:
            return RunPlay(o);
        case Command::Autoplay:
            return RunAutoplay(o);
        case Command::Screenshot:
            return RunScreenshot(o);
        case Command::CheckContent:
            return RunCheckContent(o);
        case Command::Analytics:
            return RunAnalytics(o);
        case Command::Replay:
            return RunReplay(o);
        case Command::Balance:
            return RunBalance(o);
    }
    return 2;
}

}  // namespace app
