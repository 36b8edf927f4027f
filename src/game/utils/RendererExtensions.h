// Renderer helpers.
#pragma once

#include <iterator>

#include "engine/core/Errors.h"
#include "engine/math/Bounds.h"
#include "engine/render/Renderer.h"

namespace game {

class RendererExtensions {
public:
    RendererExtensions() = delete;

    // The world box around every renderer of the list (pointers or Refs). No renderers at all is
    // the engine's argument-out-of-range error; an empty element its null-reference error.
    template <class Range>
    [[nodiscard]] static engine::Bounds GetBounds(const Range& renderers) {
        auto it = std::begin(renderers);
        const auto end = std::end(renderers);
        if (it == end)
            throw engine::ArgumentOutOfRangeError("GetBounds needs at least one renderer");
        engine::Bounds bounds = BoundsOf(*it);
        for (++it; it != end; ++it) bounds.Encapsulate(BoundsOf(*it));
        return bounds;
    }

private:
    template <class R>
    static engine::Bounds BoundsOf(const R& renderer) {
        if (!renderer)
            throw engine::NullReferenceError("GetBounds: the list holds an empty renderer");
        const engine::Renderer& r = *renderer;
        return r.bounds();
    }
};

}  // namespace game
