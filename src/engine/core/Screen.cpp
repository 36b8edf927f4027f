/*
 * Answers screen queries from the running engine's ScreenState, or from the portrait default when
 * there is none, while changes insist on an engine and throw without one. Sizes and safe area are
 * stored independently and meet when safeArea() is read.
 */
#include "engine/core/Screen.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"

namespace engine {

namespace {
// `call` and `what` go into the error text, so the message names the setter that was used.
Engine& RunningEngine(const char* call, const char* what) {
    Engine* e = Engine::CurrentOrNull();
    if (!e)
        throw NullReferenceError(std::string(call) + " needs a running engine: the " + what +
                                 " is the engine's, so create the engine first");
    return *e;
}
}  // namespace

int Screen::width() {
    const Engine* e = Engine::CurrentOrNull();
    return e ? e->screen().width : ScreenState::kDefaultWidth;
}
int Screen::height() {
    const Engine* e = Engine::CurrentOrNull();
    return e ? e->screen().height : ScreenState::kDefaultHeight;
}

void Screen::SetSize(int w, int h) {
    // Checked before the engine is looked up, so a bad size gives the same error with or without
    // an engine.
    if (w < 1 || h < 1)
        throw ArgumentOutOfRangeError("Screen size must be at least 1 x 1 pixels, got " +
                                      std::to_string(w) + " x " + std::to_string(h));
    ScreenState& s = RunningEngine("Screen::SetSize", "screen size").screen();
    s.width = w;
    s.height = h;
}

Rect Screen::safeArea() {
    const auto w = static_cast<float>(width()), h = static_cast<float>(height());
    const Engine* e = Engine::CurrentOrNull();
    if (!e || !e->screen().safeAreaSet) return {0, 0, w, h};
    const Rect& a = e->screen().safeArea;
    // A safe area left from a larger screen: what of it is still on the screen.
    const float x0 = std::clamp(a.xMin(), 0.0f, w), x1 = std::clamp(a.xMax(), 0.0f, w);
    const float y0 = std::clamp(a.yMin(), 0.0f, h), y1 = std::clamp(a.yMax(), 0.0f, h);
    // With xMin 100 and xMax 1000 on a screen now 540 wide, x runs from 100 to 540, a width of
    // 440. An area wholly outside the screen comes out with zero size.
    return {x0, y0, x1 - x0, y1 - y0};
}

void Screen::SetSafeArea(const Rect& area) {
    // Negated so that NaN sizes are refused too.
    if (!(area.width > 0) || !(area.height > 0))
        throw ArgumentOutOfRangeError("Screen safe area must have a positive size, got " +
                                      std::to_string(area.width) + " x " +
                                      std::to_string(area.height));
    ScreenState& s = RunningEngine("Screen::SetSafeArea", "safe area").screen();
    // Stored as given, not clipped, so an area cut by a smaller screen is whole again once the
    // screen grows.
    s.safeArea = area;
    s.safeAreaSet = true;
}

void Screen::ResetSafeArea() {
    RunningEngine("Screen::ResetSafeArea", "safe area").screen().safeAreaSet = false;
}

}  // namespace engine
