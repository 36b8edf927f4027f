#include "engine/core/Screen.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"

namespace engine {

int Screen::width() {
    const Engine* e = Engine::CurrentOrNull();
    return e ? e->screen().width : ScreenState::kDefaultWidth;
}
int Screen::height() {
    const Engine* e = Engine::CurrentOrNull();
    return e ? e->screen().height : ScreenState::kDefaultHeight;
}

void Screen::SetSize(int w, int h) {
    if (w < 1 || h < 1)
        throw ArgumentOutOfRangeError("Screen size must be at least 1 x 1 pixels, got " +
                                      std::to_string(w) + " x " + std::to_string(h));
    Engine* e = Engine::CurrentOrNull();
    if (!e)
        throw NullReferenceError(
            "Screen::SetSize needs a running engine: the screen size is the "
            "engine's, so create the engine first");
    e->screen() = {w, h};
}

}  // namespace engine
