// Static access to this frame's pointer input, the way game code reads it: the touch list, the
// primary pointer as mouse button 0, and the pointer position. Everything here reads the current
// engine's InputState system, which turns queued raw pointer events into one frame's view at the
// start of each frame; with no engine or no InputState every query reads "nothing pressed".
//
// Positions are in screen pixels with the origin at the bottom left.
#pragma once

#include "engine/math/Math.h"

namespace engine {

class InputState;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Touches down this frame (those that ended this frame included), in the order they began.
    // With multi-touch off only the primary pointer is reported, so the count is 0 or 1.
    static int touchCount();
    // Throws IndexOutOfRangeError outside [0, touchCount()).
    static Touch GetTouch(int index);

    // The primary pointer (the first finger down, or the desktop mouse) as mouse button 0. Other
    // buttons are never pressed. Down and Up are each true for exactly one frame of a press, and
    // never in the same frame; the button reads held from the Down frame until the Up frame
    // (which reads released).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Where the primary pointer is, or was last seen (z is 0). A hovering mouse moves it too.
    static Vector3 mousePosition();

    // On by default. Off: fingers that go down while the primary one is held are not reported.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // The current engine's input system, added to it when missing, for tests, bots and the app to
    // queue raw pointer events into. Throws NullReferenceError when no engine runs.
    static InputState& Simulate();
    // The current engine's input system, or nullptr.
    static InputState* State();
};

}  // namespace engine
