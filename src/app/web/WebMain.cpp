// pupline in a web page (the browser build): the content packed at /content, the save in the
// browser's storage, the canvas as the screen, the page's touches as the finger, its frames paced
// by the browser's animation frames. The page (index.html) passes its query as arguments:
//
//   index.html                 the game
//   index.html?events          ... printing the game's event lines to the console, as `pupline
//                              play --events` prints them (`&json` for JSON lines)
//   index.html?seed=N          the game's random draws from seed N (1 by default)
//   index.html?replay=FILE     FILE (beside the page) played back headless, as `pupline replay`
//
// The page hears the game through window.puplineStatus ("loading", "running", or "error: ..."),
// window.puplineTimes (performance.now() at the start and at the first frame drawn), and asks it
// through window.puplineButton(label) and window.puplineFrameStats() (see index.html).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/audio/GameAudio.h"
#include "app/bot/AutoplayEvents.h"
#include "app/bot/ButtonPress.h"
#include "app/bot/GameEventLines.h"
#include "app/cli/NumberText.h"
#include "app/render/Gl.h"
#include "app/render/SceneRenderer.h"
#include "app/replay/ReplayRun.h"
#include "app/session/GameSession.h"
#include "app/web/WebPage.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/math/Quantile.h"
#include "engine/store/BrowserStore.h"
#include "engine/store/WebStorage.h"

// clang-format off
EM_JS(void, pupline_report_status, (const char* text), {
    window.puplineStatus = UTF8ToString(text);
    if (window.puplineStatusChanged) window.puplineStatusChanged(window.puplineStatus);
});
EM_JS(void, pupline_report_first_frame, (), {
    window.puplineTimes = window.puplineTimes || {};
    window.puplineTimes.firstFrame = performance.now();
});
EM_JS(void, pupline_report_point, (double x, double y), {
    Module.puplinePoint = {x: x, y: y};
});
EM_JS(void, pupline_report_stats, (int frames, double workMedian, double workP95,
                                   double intervalMedian), {
    Module.puplineStats = {frames: frames, workMsMedian: workMedian, workMsP95: workP95,
                           intervalMsMedian: intervalMedian};
});
// clang-format on

namespace app {
namespace {

constexpr const char* kContentDir = "/content";

struct PageOptions {
    bool events = false;
    bool json = false;
    uint64_t seed = 1;
    std::string replay;
};

// The page's query, as index.html passes it: --events, --json, --seed N, --replay FILE. Anything
// else is reported and left out.
PageOptions ReadOptions(int argc, char** argv) {
    PageOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--events") {
            o.events = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--seed" && hasValue) {
            // Read as the desktop reads --seed: "-1" or " 5" is no seed, not a wrapped one.
            if (const auto seed = ParseNumberIn(argv[++i], uint64_t{0}, UINT64_MAX))
                o.seed = *seed;
            else
                std::fprintf(stderr, "pupline: seed=%s is not a number; playing seed 1\n", argv[i]);
        } else if (a == "--replay" && hasValue) {
            o.replay = argv[++i];
        } else {
            std::fprintf(stderr,
                         "pupline: the page's option %s is not one of events, json, "
                         "seed=N, replay=FILE; left out\n",
                         argv[i]);
        }
    }
    return o;
}

void Fail(const std::string& why) {
    std::fprintf(stderr, "pupline: %s\n", why.c_str());
    pupline_report_status(("error: " + why).c_str());
}

// Frame times since the page last asked, for window.puplineFrameStats(). Room for the frames
// of a few minutes is made once; frames beyond it until the next ask are not counted.
class FrameTimes {
public:
    FrameTimes() {
        work_.reserve(kCapacity);
        interval_.reserve(kCapacity);
    }
    void Add(double workMs, double intervalMs) {
        if (work_.size() == kCapacity) return;
        work_.push_back(workMs);
        interval_.push_back(intervalMs);
    }
    void ReportAndClear() {
        pupline_report_stats(static_cast<int>(work_.size()), engine::Quantile(work_, 0.5),
                             engine::Quantile(work_, 0.95), engine::Quantile(interval_, 0.5));
        work_.clear();
        interval_.clear();
    }

private:
    static constexpr size_t kCapacity = 1 << 14;
    std::vector<double> work_;
    std::vector<double> interval_;
};

// Everything the page's frames use; made once, alive as long as the page.
struct PageGame {
    WebPage page;
    std::unique_ptr<GameAudio> audio;
    std::unique_ptr<SceneRenderer> renderer;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<AutoplayEvents> events;
    std::unique_ptr<GameEventLines> lines;
    FrameTimes times;
    double last = 0;
    int frameRateCap = -1;
    bool drawn = false;
};

PageGame* gGame = nullptr;

void FitScreen(PageGame& g) {
    g.page.Measure();
    engine::Screen::SetSize(g.page.width(), g.page.height());
    engine::Screen::SetSafeArea(g.page.safeArea());
}

// The browser's animation frames are the display's (60 a second on most phones); a cap of the
// player's settings takes every second, third, ... of them.
void FollowFrameRateCap(PageGame& g) {
    const int cap = g.session->engine().time().targetFrameRate;
    if (cap == g.frameRateCap) return;
    g.frameRateCap = cap;
    const int every = cap > 0 ? std::max(1, (60 + cap / 2) / cap) : 1;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, every);
}

// The context came back empty: the renderer's programs, buffers and font are made again. The
// old ones' names are gone with the old context, so deleting them does nothing.
bool RebuildRenderer(PageGame& g) {
    g.renderer.reset();
    std::string error;
    g.renderer = SceneRenderer::Create(&error, "");
    if (!g.renderer) {
        Fail("the canvas's WebGL context came back unusable: " + error);
        emscripten_cancel_main_loop();
        return false;
    }
    engine::Log::Info("The canvas's WebGL context came back; the renderer is made again");
    return true;
}

void Frame(void* data) {
    PageGame& g = *static_cast<PageGame*>(data);
    const double start = emscripten_get_now();
    engine::Engine& e = g.session->engine();
    FitScreen(g);
    e.SetFocused(g.page.TakeFocusForFrame());
    // A stall (a tab in the background, a debugger) is one long frame, not a burst of catching up.
    const float dt = static_cast<float>(std::min((start - g.last) / 1000.0, 0.1));
    const double interval = start - g.last;
    g.last = start;
    e.Step(dt);
    if (g.lines) g.lines->AfterFrame();
    if (g.page.TakeContextRestored() && !RebuildRenderer(g)) return;
    if (!g.page.hasContext()) return;  // nothing to draw with until the browser gives it back
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    g.renderer->Render(e);
    FollowFrameRateCap(g);
    g.times.Add(emscripten_get_now() - start, interval);
    if (!g.drawn) {
        g.drawn = true;
        pupline_report_first_frame();
        pupline_report_status("running");
    }
}

int RunReplayInPage(const PageOptions& o) {
    const std::optional<Replay> replay = LoadReplay(o.replay, kContentDir, "replay");
    if (!replay) {
        Fail("the replay " + o.replay + " could not be played (see the console)");
        return 1;
    }
    auto session = GameSession::Load(kContentDir);
    if (!session) {
        Fail("the content has errors (see the console)");
        return 1;
    }
    AutoplayEvents events(stdout,
                          o.json ? AutoplayEvents::Format::Json : AutoplayEvents::Format::Text);
    const bool played = PlayReplay(
        *session, *replay, o.replay, kContentDir, events, [](GameEventLines&) {}, "replay");
    std::fflush(stdout);
    if (!played) {
        Fail("the replay " + o.replay + " stopped (see the console)");
        return 1;
    }
    pupline_report_status("replayed");
    return 0;
}

int RunGame(const PageOptions& o) {
    auto* g = new PageGame();  // the page's for good: its frames run after main returns
    gGame = g;
    auto loaded = GameSession::Load(kContentDir);
    if (!loaded) {
        Fail("the content has errors (see the console)");
        return 1;
    }
    engine::InputState& input = engine::Input::Simulate();
    if (!g->page.Open(input)) {
        Fail("this browser has no WebGL 2");
        return 1;
    }
    g->audio = GameAudio::Open();
    std::string error;
    g->renderer = SceneRenderer::Create(&error, "");
    if (!g->renderer) {
        Fail(error);
        return 1;
    }
    g->session = std::move(loaded);
    try {
        g->session->UseSave(engine::OpenBrowserStore(engine::MakeLocalStorage()));
    } catch (const std::exception& ex) {
        // The save is left as it is: the game does not start over it.
        Fail(std::string("the save in this browser cannot be used: ") + ex.what());
        return 1;
    }
    KitSettings kit;  // no analytics file in the page; adverts as on the desktop
    if (!g->session->StartKit(kit, "page")) {
        Fail("the publisher kit could not start (see the console)");
        return 1;
    }
    g->audio->FollowThePlayer();
    engine::Engine& e = g->session->engine();
    if (e.buildList().empty()) {
        Fail("the content's build list has no scene");
        return 1;
    }
    if (o.events) {
        g->events = std::make_unique<AutoplayEvents>(
            stdout, o.json ? AutoplayEvents::Format::Json : AutoplayEvents::Format::Text);
        g->lines = std::make_unique<GameEventLines>(*g->events);
        g->lines->WatchKit(g->session->kit());
    }
    FitScreen(*g);
    engine::Random::InitState(o.seed);
    if (g->lines)
        g->lines->Boot(e);
    else
        e.Boot(0);
    g->last = emscripten_get_now();
    emscripten_set_main_loop_arg(Frame, g, 0, EM_FALSE);
    return 0;
}

}  // namespace
}  // namespace app

// For the page: the centre of the button reading `label`, in the page's CSS pixels, into
// Module.puplinePoint; 0 when no such button shows and takes a tap now.
extern "C" EMSCRIPTEN_KEEPALIVE int pupline_button_point(const char* label) {
    app::PageGame* g = app::gGame;
    if (!g || !g->session) return 0;
    const auto point = app::FindLabelledButton(g->session->engine(), label);
    if (!point) return 0;
    const engine::Vector2 p = g->page.ToPage(*point);
    pupline_report_point(p.x, p.y);
    return 1;
}

// For the page: the frame times since the last call, into Module.puplineStats.
extern "C" EMSCRIPTEN_KEEPALIVE void pupline_frame_stats() {
    if (app::gGame) app::gGame->times.ReportAndClear();
}

int main(int argc, char** argv) {
    const app::PageOptions options = app::ReadOptions(argc, argv);
    return options.replay.empty() ? app::RunGame(options) : app::RunReplayInPage(options);
}
