#include "engine/core/Screen.h"

#include <string>

#include "engine/core/Errors.h"

namespace engine {

namespace {
int g_width = 540;
int g_height = 960;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}

void Screen::SetSize(int w, int h) {
    if (w < 1 || h < 1)
        throw ArgumentOutOfRangeError("Screen size must be at least 1 x 1 pixels, got " +
                                      std::to_string(w) + " x " + std::to_string(h));
    g_width = w;
    g_height = h;
}

}  // namespace engine
