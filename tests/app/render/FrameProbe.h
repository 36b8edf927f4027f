// Looking at a rendered frame where the scene puts things: world points, world boxes and UI rects
// taken to pixel coordinates (x from the left, y from the bottom, as screen points are), and the
// pixels there sampled, compared and counted. One place for the render tests' geometry.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/render/FrameImage.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

// The pixel a world point lands on.
inline engine::Vector2 PixelOf(const engine::Camera& camera, engine::Vector3 world) {
    const engine::Vector3 p = camera.WorldToScreenPoint(world);
    return {p.x, p.y};
}

// The screen rectangle a world box covers (its eight corners projected); nothing when any corner
// is behind the camera.
inline std::optional<engine::Rect> PixelsOf(const engine::Camera& camera,
                                            const engine::Bounds& box) {
    engine::Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (int i = 0; i < 8; ++i) {
        const engine::Vector3 corner{(i & 1) ? box.max.x : box.min.x,
                                     (i & 2) ? box.max.y : box.min.y,
                                     (i & 4) ? box.max.z : box.min.z};
        const engine::Vector3 p = camera.WorldToScreenPoint(corner);
        if (p.z <= 0) return std::nullopt;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return engine::Rect::FromCorners(lo, hi);
}

// Where a UI element is on the screen.
inline engine::Rect PixelsOf(const engine::RectTransform& rect) {
    return rect.screenRect();
}

// The world box of what the mesh renderers under `root` (its own included) draw now; nothing
// when none shows.
inline std::optional<engine::Bounds> DrawnBounds(const engine::SceneObject& root) {
    std::optional<engine::Bounds> box;
    for (const engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!r->isVisible()) continue;
        const engine::Bounds b = r->bounds();
        if (box)
            box->Encapsulate(b);
        else
            box = b;
    }
    return box;
}

inline app::Rgba PixelAt(const app::FrameImage& img, engine::Vector2 p) {
    return img.AtScreen(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

// Perceived brightness, 0 to 255.
inline float Luma(app::Rgba p) {
    return 0.299f * p.r + 0.587f * p.g + 0.114f * p.b;
}

// Mean brightness of the (2r+1)² pixels around p: steadier than one pixel on a shaded surface.
inline float LumaAround(const app::FrameImage& img, engine::Vector2 p, int r = 2) {
    float sum = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) sum += Luma(PixelAt(img, {p.x + dx, p.y + dy}));
    return sum / static_cast<float>((2 * r + 1) * (2 * r + 1));
}

// Within `tolerance` per channel of a colour (its alpha ignored).
inline bool Near(app::Rgba p, engine::Color c, int tolerance = 40) {
    auto close = [&](uint8_t v, float want) {
        return std::abs(int(v) - int(std::lround(want * 255.0f))) <= tolerance;
    };
    return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

inline bool Differ(app::Rgba a, app::Rgba b, int tolerance = 12) {
    return std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance ||
           std::abs(a.b - b.b) > tolerance;
}

inline std::string Describe(app::Rgba p) {
    return "rgb(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) +
           ")";
}

// The pixels of a screen rectangle (clipped to the image) that differ between two frames of the
// same size, and the box around them.
struct Difference {
    int pixels = 0;
    engine::Rect box;  // empty when no pixel differs
};
inline Difference Compare(const app::FrameImage& a, const app::FrameImage& b,
                          std::optional<engine::Rect> within = std::nullopt) {
    const engine::Rect all(0, 0, static_cast<float>(a.width()), static_cast<float>(a.height()));
    const engine::Rect r = within.value_or(all);
    const int x0 = std::max(0, static_cast<int>(std::floor(r.xMin())));
    const int y0 = std::max(0, static_cast<int>(std::floor(r.yMin())));
    const int x1 = std::min(a.width(), static_cast<int>(std::ceil(r.xMax())));
    const int y1 = std::min(a.height(), static_cast<int>(std::ceil(r.yMax())));
    Difference d;
    int lowX = x1, lowY = y1, highX = x0 - 1, highY = y0 - 1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (!Differ(a.AtScreen(x, y), b.AtScreen(x, y))) continue;
            ++d.pixels;
            lowX = std::min(lowX, x), highX = std::max(highX, x);
            lowY = std::min(lowY, y), highY = std::max(highY, y);
        }
    if (d.pixels > 0)
        d.box = engine::Rect(static_cast<float>(lowX), static_cast<float>(lowY),
                             static_cast<float>(highX - lowX + 1),
                             static_cast<float>(highY - lowY + 1));
    return d;
}

}  // namespace testing_support
