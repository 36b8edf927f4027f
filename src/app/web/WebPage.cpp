#include "app/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/input/InputState.h"

// clang-format off
// The page's size in CSS pixels, its device pixels per CSS pixel and the safe-area insets at the
// top and bottom (the page's #safe-area probe is padded by them). Asked every frame: the probe's
// style, which the browser keeps up to date, is looked up once.
EM_JS(void, pupline_page_metrics, (double* out), {
    const at = out >> 3;
    HEAPF64[at] = window.innerWidth;
    HEAPF64[at + 1] = window.innerHeight;
    HEAPF64[at + 2] = window.devicePixelRatio || 1;
    if (Module.puplineSafeArea === undefined) {
        const probe = document.getElementById('safe-area');
        Module.puplineSafeArea = probe ? getComputedStyle(probe) : null;
    }
    const style = Module.puplineSafeArea;
    HEAPF64[at + 3] = style ? parseFloat(style.paddingTop) || 0 : 0;
    HEAPF64[at + 4] = style ? parseFloat(style.paddingBottom) || 0 : 0;
});

// Where the canvas is in the page, in CSS pixels: left, top, width, height.
EM_JS(void, pupline_canvas_rect, (double* out), {
    const r = Module.canvas.getBoundingClientRect();
    const at = out >> 3;
    HEAPF64[at] = r.left;
    HEAPF64[at + 1] = r.top;
    HEAPF64[at + 2] = r.width;
    HEAPF64[at + 3] = r.height;
});
// clang-format on

namespace app {

namespace {

constexpr const char* kCanvas = "#canvas";

// Touches: every changed touch of the event, by its identifier.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto& page = *static_cast<WebPage*>(data);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        if (!t.isChanged) continue;
        const ViewportPoint p =
            page.FromPage(static_cast<double>(t.clientX), static_cast<double>(t.clientY));
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                page.fingers().TouchDown(0, t.identifier, p, page.input());
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                page.fingers().TouchMove(0, t.identifier, p, page.input());
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                page.fingers().TouchUp(0, t.identifier, p, page.input());
                break;
            default:
                page.fingers().TouchCancel(0, t.identifier, page.input());
                break;
        }
    }
    // Handled: no scrolling, zooming, or mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto& page = *static_cast<WebPage*>(data);
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const ViewportPoint p =
        page.FromPage(static_cast<double>(event->clientX), static_cast<double>(event->clientY));
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            page.fingers().MouseDown(p, page.input());
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            page.fingers().MouseUp(p, page.input());
            return EM_FALSE;
        default:
            page.fingers().MouseMove(p, page.input());
            return EM_FALSE;
    }
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    static_cast<WebPage*>(data)->SetFocused(!event->hidden);
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* data) {
    static_cast<WebPage*>(data)->SetFocused(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

// Handled, so that the browser may give the context back.
EM_BOOL OnContext(int type, const void*, void* data) {
    static_cast<WebPage*>(data)->SetContextLost(type == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST);
    return EM_TRUE;
}

}  // namespace

bool WebPage::Open(engine::InputState& input) {
    input_ = &input;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS)
        return false;
    Measure();
    emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, OnMouse);
    // A drag goes on, and ends, off the canvas too.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnFocus);
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, OnContext);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE, OnContext);
    return true;
}

void WebPage::Measure() {
    double m[5];
    pupline_page_metrics(m);
    if (std::memcmp(m, lastMetrics_, sizeof m) != 0) {
        std::memcpy(lastMetrics_, m, sizeof m);
        const double scale = std::clamp(m[2], 1.0, kMostPixelsPerPoint);
        const auto pixels = [scale](double css) {
            return std::max(1, static_cast<int>(std::lround(css * scale)));
        };
        const PixelRect v = LetterboxViewport(pixels(m[0]), pixels(m[1]));
        viewport_ = {0, 0, v.width, v.height};
        emscripten_set_canvas_element_size(kCanvas, v.width, v.height);
        emscripten_set_element_css_size(kCanvas, v.width / scale, v.height / scale);
        // The insets are the page's; a bar above or below the canvas takes its share of them.
        const int bar = (pixels(m[1]) - v.height) / 2;
        const SafeAreaCuts cuts{std::max(0, pixels(m[3]) - bar), std::max(0, pixels(m[4]) - bar)};
        safeArea_ = SafeAreaFor(v.width, v.height, cuts);
        // The page centres the canvas, so it moves only when the page or the canvas is resized.
        double r[4];
        pupline_canvas_rect(r);
        left_ = r[0];
        top_ = r[1];
        cssWidth_ = r[2] > 0 ? r[2] : 1;
        cssHeight_ = r[3] > 0 ? r[3] : 1;
    }
}

ViewportPoint WebPage::FromPage(double clientX, double clientY) const {
    const double x = (clientX - left_) * viewport_.width / cssWidth_;
    const double y = (clientY - top_) * viewport_.height / cssHeight_;
    return MapToViewport({static_cast<float>(x), static_cast<float>(y)}, viewport_.height,
                         viewport_);
}

engine::Vector2 WebPage::ToPage(engine::Vector2 screen) const {
    return {
        static_cast<float>(left_ + screen.x * cssWidth_ / viewport_.width),
        static_cast<float>(top_ + (viewport_.height - screen.y) * cssHeight_ / viewport_.height)};
}

void WebPage::SetFocused(bool focused) {
    if (!focused) {
        fingers_.CancelAll(*input_);
        lostSinceFrame_ = true;
    }
    focused_ = focused;
}

void WebPage::SetContextLost(bool lost) {
    // Without a picture the game is not the player's to follow: it pauses as when hidden.
    if (lost) SetFocused(false);
    if (!lost && contextLost_) {
        contextRestored_ = true;
        SetFocused(true);
    }
    contextLost_ = lost;
}

bool WebPage::TakeContextRestored() {
    const bool restored = contextRestored_;
    contextRestored_ = false;
    return restored;
}

bool WebPage::TakeFocusForFrame() {
    const bool focused = focused_ && !lostSinceFrame_;
    lostSinceFrame_ = false;
    return focused;
}

}  // namespace app
