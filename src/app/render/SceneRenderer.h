// Draws the running engine's loaded scenes with OpenGL ES 3.0 into the bound framebuffer: the
// window's, or a RenderTarget's when headless. One renderer serves both.
//
// What a frame holds, in drawing order:
//   1. a sky gradient from the camera's background colour down to a lighter horizon (drawn
//      after the opaque meshes, at the far plane, so it only fills what they leave)
//   2. opaque meshes (MeshRenderer primitives, their first material's "_BaseColor" and
//      "_EmissionColor"), lit by one soft directional light with sky/ground ambient and a
//      distance fog into the horizon; instanced, one draw per shape
//   3. see-through meshes (base colour alpha below 1), far to near
//   4. blob shadows (BlobShadow, soft dark discs on the ground, under what follows), lines
//      (LineDrawing, camera-facing ribbons), particles (camera-facing squares), sprites
//      (SpriteRenderer quads by sortingOrder, then far to near) and world text labels (facing the
//      camera; `fontSize / 10` world units tall before the object's scale), unlit, one draw
//   5. root canvases by sortingOrder, each drawing its Images and UI TextLabels in hierarchy order
//      with Graphic::drawColor (so canvas-group alpha applies), one draw
//
// The camera is Camera::main(); without one the scene is seen from a default point behind and
// above the origin. A camera whose background colour was never changed from the engine's
// default gets Lighting::sky instead. The frame's size is engine::Screen's: callers keep Screen and
// the bound framebuffer the same size. A named mesh (MeshRenderer::mesh) is drawn as its bounding
// box; a run-time mesh (MeshRenderer::geometry) as it is, one draw per sub-mesh, uploaded once and
// again only when it changes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/math/Matrix4x4.h"

namespace engine {
class Engine;
class SceneObject;
class Camera;
}  // namespace engine

namespace app {

class FontAtlas;

struct RenderStats {
    int meshes = 0;  // mesh renderers drawn
    int drawCalls = 0;
    int worldQuads = 0;  // blob shadows, sprites, particles, line segments and world glyphs
    int shadows = 0;     // blob shadows drawn
    int uiQuads = 0;     // UI images and glyphs
};

// The look of the world that the scene itself doesn't say.
struct Lighting {
    // The sky when the camera keeps the engine's default background colour.
    engine::Color sky{0.45f, 0.70f, 0.93f};
    engine::Vector3 towardsLight = engine::Vector3(-0.45f, 0.85f, -0.35f).normalized();
    engine::Color lightColor{0.74f, 0.70f, 0.63f};
    engine::Color skyAmbient{0.42f, 0.46f, 0.54f};
    engine::Color groundAmbient{0.27f, 0.24f, 0.21f};
    float fogStart = 40;  // world units from the camera
    float fogEnd = 160;
    float horizonLift = 0.45f;  // how far the horizon's colour goes from the sky's towards white
};

class SceneRenderer {
public:
    // Needs a current OpenGL ES 3.0 context. nullptr (with `error` set) when the shaders don't
    // build or the font can't be loaded. With a `shaderCache` folder the programs are kept there
    // between runs (ShaderProgram.h).
    [[nodiscard]] static std::unique_ptr<SceneRenderer> Create(std::string* error = nullptr,
                                                               const std::string& shaderCache = {});
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    Lighting lighting;

    // Draws one frame of `engine`'s scenes at Screen's size into the bound framebuffer.
    void Render(engine::Engine& engine);
    [[nodiscard]] const RenderStats& stats() const { return stats_; }

private:
    struct Impl;
    explicit SceneRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

}  // namespace app
