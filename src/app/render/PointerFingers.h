// The fingers a platform's pointer events make on the game, whatever the platform calls them: the
// mouse is finger engine::InputState::kMouseFingerId; touches are fingers from 1 up, one per
// finger held, at most kMaxTouches at once (more are ignored). The desktop window (SDL's events)
// and the browser page (the HTML5 events) both hand their events here once they have mapped the
// point onto the game's viewport.
//
// - A press outside the viewport (in a bar) is ignored, with its drag and release. A finger pressed
//   on the viewport and dragged off it stays on the viewport's edge (MapToViewport clamps).
// - CancelAll ends every held finger without a release: for when the platform takes the pointer
//   away (focus lost, the page hidden), since the release would never arrive.
#pragma once

#include <array>
#include <cstdint>

#include "app/render/Viewport.h"

namespace engine {
class InputState;
}

namespace app {

class PointerFingers {
public:
    static constexpr int kMaxTouches = 10;

    void MouseDown(const ViewportPoint& p, engine::InputState& input);
    // A mouse hovering over a bar is not over the game; a held one is, on the edge.
    void MouseMove(const ViewportPoint& p, engine::InputState& input);
    void MouseUp(const ViewportPoint& p, engine::InputState& input);

    // A touch is named by the platform's ids (SDL: the device and the finger; the browser: 0 and
    // the touch's identifier).
    void TouchDown(int64_t device, int64_t touch, const ViewportPoint& p,
                   engine::InputState& input);
    void TouchMove(int64_t device, int64_t touch, const ViewportPoint& p,
                   engine::InputState& input);
    void TouchUp(int64_t device, int64_t touch, const ViewportPoint& p, engine::InputState& input);
    // The platform took the touch back (the browser's touchcancel): no release.
    void TouchCancel(int64_t device, int64_t touch, engine::InputState& input);

    void CancelAll(engine::InputState& input);
    // Fingers held now, the mouse included.
    [[nodiscard]] int heldCount() const;

private:
    struct HeldTouch {
        int64_t device = 0, touch = 0;
        bool held = false;
    };
    // The game's finger id of a held touch (1 + its slot), or 0.
    [[nodiscard]] int Find(int64_t device, int64_t touch) const;

    bool mouseHeld_ = false;
    std::array<HeldTouch, kMaxTouches> touches_{};
};

}  // namespace app
