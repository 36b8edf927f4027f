/*
 * Draws a whole frame, world and UI, from what the engine's RenderSystem lists. Render chooses the
 * camera, collects the lists into vectors that are reused from frame to frame, and then draws in a
 * fixed order: opaque meshes, sky, see-through meshes, unlit world quads, UI. Meshes become
 * instances in one shared buffer for the lit program. Everything else becomes coloured quads for
 * one flat program that samples the font atlas, so solid shapes and text can share a draw. Create
 * loads the font and builds the programs before Build makes the GL objects that depend on them.
 */
#include "app/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "app/render/FontAtlas.h"
#include "app/render/Gl.h"
#include "app/render/MeshBuffers.h"
#include "app/render/PrimitiveMesh.h"
#include "app/render/ShaderProgram.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/LineDrawing.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace app {

using engine::Color;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// The values of engine::PrimitiveType index the shape arrays directly and Build casts 0 to 5 back
// to the enum, so this count has to follow the enum.
constexpr int kShapeCount = 6;

// A blob shadow is a disc of kShadowSegments around, lifted kShadowLift above its ground (over
// the finish band, which lies 0.01 above the road) so that the depth test keeps it under
// everything standing there. Its fade is Gouraud-shaded over kShadowBands rings, which together
// follow a smoothstep from the full dark at the inner ring to nothing at the rim.
constexpr int kShadowSegments = 16;
constexpr int kShadowBands = 3;
constexpr float kShadowLift = 0.03f;

// The lit shader's per-instance attributes run from 2 (iModel) to 10 (iEmission).
constexpr GLuint kLastInstanceAttribute = 10;

// --- Shaders -----------------------------------------------------------------------------------

// Lighting is per vertex: one directional light and a sky/ground ambient are smooth enough for
// Gouraud shading, and it keeps the per-pixel cost of the software rasteriser low.
const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;        // 2..5
layout(location = 6) in mat3 iNormalMatrix; // 6..8
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec3 iEmission;
uniform mat4 uViewProjection;
uniform vec3 uTowardsLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vec3 n = normalize(iNormalMatrix * aNormal);
    float facing = dot(n, uTowardsLight);
    // Half-Lambert keeps the side away from the light from going flat.
    float light = max(facing, 0.0) * 0.8 + 0.2 * (facing * 0.5 + 0.5);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 color = iColor.rgb * (ambient + uLightColor * light) + iEmission;
    float fog = clamp((length(world.xyz - uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    vColor = vec4(mix(color, uFogColor, fog), iColor.a);
    gl_Position = uViewProjection * world;
}
)";

// Lighting and fog are already in the interpolated colour, so there is nothing left to work out
// per pixel.
const char* kLitFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 outColor;
void main() {
    outColor = vColor;
}
)";

// Serves both spaces: uMatrix is the camera's view-projection for world quads and the pixel
// projection for the sky and the UI.
const char* kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// The atlas has one channel, read as coverage, which scales the alpha and leaves the colour alone.
// Solid quads put all four corners on the font's whiteUv, and so go through the same program as
// glyphs.
const char* kFlatFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 outColor;
void main() {
    outColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

// --- Per-frame data ----------------------------------------------------------------------------

struct Instance {
    // Column by column, as the shader's mat4 expects: each run of four floats feeds one attribute
    // location.
    float model[16];
    float normal[9];
    float color[4];
    float emission[3];
};
// 16 + 9 + 4 + 3 floats, 128 bytes without padding. The array is uploaded as it lies in memory, so
// a new field also needs an attribute in the shader and a pointer in Render's drawInstances.
static_assert(sizeof(Instance) == 32 * sizeof(float));

struct FlatVertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
};
// Five floats and four colour bytes, 20 + 4. Keeping the colour in bytes instead of floats saves
// 12 bytes a vertex.
static_assert(sizeof(FlatVertex) == 24);

// Clamps before scaling, since a value above 1 would otherwise wrap round in the byte: 1.2 becomes
// 255, and 0.5 gives 127.5, which rounds to 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(engine::Mathf::Clamp01(v) * 255.0f));
}

// The inverse transpose of the model matrix's 3x3 part (its cofactors over its determinant),
// column by column, so normals stay perpendicular under non-uniform scale.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
    // For a scale of (2, 1, 1) the cofactors on the diagonal are 1, 2, 2 and the determinant is 2,
    // which gives 0.5, 1, 1: a normal leans away from the stretched axis. Dividing by the signed
    // determinant also keeps normals pointing outwards when a scale is negative.
    const float a = m(0, 0), b = m(0, 1), c = m(0, 2);
    const float d = m(1, 0), e = m(1, 1), f = m(1, 2);
    const float g = m(2, 0), h = m(2, 1), i = m(2, 2);
    const float c00 = e * i - f * h, c01 = f * g - d * i, c02 = d * h - e * g;
    const float c10 = c * h - b * i, c11 = a * i - c * g, c12 = b * g - a * h;
    const float c20 = b * f - c * e, c21 = c * d - a * f, c22 = a * e - b * d;
    const float det = a * c00 + b * c01 + c * c02;
    // A determinant of nearly zero, as when one scale axis is 0, gives nine zeros instead of a
    // division by zero.
    const float k = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    const float columns[9] = {c00, c10, c20, c01, c11, c21, c02, c12, c22};
    for (int n = 0; n < 9; ++n) out[n] = columns[n] * k;
}

struct MeshDraw {
    int shape;
    float depth;  // view depth, for sorting see-through meshes
    Instance instance;
};

// One sub-mesh of a run-time mesh, with its material.
struct GeometryDraw {
    // Borrowed from meshBuffers for this frame. Render clears the lists that hold it before it
    // calls Release there.
    const MeshBuffers::Entry* buffers;
    engine::Mesh::SubMesh range;
    Instance instance;
};

struct SpriteDraw {
    const engine::SpriteRenderer* sprite;
    float depth;
};

// Where a shadow's segment edges point, once for all shadows.
struct ShadowCircle {
    // One entry more than there are segments, so that the last segment can read index i + 1, or i
    // + 2 in the solid middle, without wrapping round.
    std::array<float, kShadowSegments + 1> cos{}, sin{};
    ShadowCircle() {
        for (int i = 0; i <= kShadowSegments; ++i) {
            const float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / kShadowSegments;
            cos[i] = std::cos(a);
            sin[i] = std::sin(a);
        }
    }
};

struct CanvasDraw {
    const engine::RenderSystem::RootCanvas* canvas;
    int sortingOrder;
    size_t found;  // ties keep hierarchy order
};

}  // namespace

// -------------------------------------------------------------------------------------------------

struct SceneRenderer::Impl {
    std::unique_ptr<FontAtlas> font;
    GLuint litProgram = 0, flatProgram = 0;
    GLint uViewProjection = -1, uTowardsLight = -1, uLightColor = -1, uSkyAmbient = -1,
          uGroundAmbient = -1, uCameraPosition = -1, uFogColor = -1, uFogRange = -1;
    GLint uMatrix = -1, uAtlas = -1;

    struct Shape {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    std::array<Shape, kShapeCount> shapes{};
    GLuint instanceBuffer = 0;
    GLuint flatVao = 0, flatBuffer = 0, quadIndexBuffer = 0;
    size_t quadIndexCapacity = 0;  // quads the index buffer covers
    GLuint atlasTexture = 0;

    // Reused every frame, so a steady scene allocates nothing.
    std::array<std::vector<MeshDraw>, kShapeCount>
        opaque;  // sorted near to far, for early depth rejection
    // One list for all shapes, unlike the opaque ones, because blending needs the order by depth
    // to hold across shapes.
    std::vector<MeshDraw> seeThrough;
    std::unique_ptr<MeshBuffers> meshBuffers;
    std::vector<GeometryDraw> geometry, seeThroughGeometry;
    // Counts renderers, not sub-meshes, so a mesh with three materials still counts once in the
    // stats.
    int geometryRenderers = 0;
    // All of the frame's instances in four runs: opaque by shape, see-through, opaque sub-meshes,
    // see-through sub-meshes. Render's first... indices are positions in here.
    std::vector<Instance> instances;
    std::vector<SpriteDraw> sprites;
    std::vector<const engine::BlobShadow*> shadows;
    std::vector<const engine::TextLabel*> worldLabels;
    std::vector<const engine::ParticleEffect*> particles;
    std::vector<const engine::LineDrawing*> lines;
    std::vector<CanvasDraw> canvases;
    std::vector<FlatVertex> world;
    std::vector<FlatVertex> ui;
    // Scratch for one label at a time: cleared, filled by the font's Layout, then read by AddText.
    std::vector<GlyphQuad> glyphs;
    std::vector<Vector3> linePoints;

    // The view of this frame.
    Matrix4x4 view, projection, viewProjection;
    // The camera's axes in world space, used to turn particles and world labels towards the
    // viewer.
    Vector3 cameraPosition, cameraRight, cameraUp, cameraForward;
    Color sky;

    ~Impl();
    void Build();
    void ChooseCamera(const engine::Camera* camera, const Lighting& lighting);
    void Collect(const engine::RenderSystem::Lists& drawn);
    void AddMesh(const engine::MeshRenderer& r);
    void AddGeometry(const engine::MeshRenderer& r, const Matrix4x4& model);
    // Distance along the camera's forward axis, negative behind it. It needs this frame's view, so
    // ChooseCamera has to run before anything is collected.
    float ViewDepth(Vector3 world) const { return view.MultiplyPoint3x4(world).z; }

    void Quad(std::vector<FlatVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color ca,
              Color cb, Color cc, Color cd, Vector2 uvA, Vector2 uvB, Vector2 uvC,
              Vector2 uvD) const;
    void SolidQuad(std::vector<FlatVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d,
                   Color color) const {
        const Vector2 w = font->whiteUv();
        Quad(out, a, b, c, d, color, color, color, color, w, w, w, w);
    }
    void AddSprite(const engine::SpriteRenderer& s);
    // Whether it drew (a shadow that fog or the camera's back hides draws nothing).
    bool AddShadow(const engine::BlobShadow& s, const Lighting& lighting);
    void AddParticles(const engine::ParticleEffect& p);
    void AddLine(const engine::LineDrawing& l);
    void AddWorldLabel(const engine::TextLabel& label);
    void AddUiImage(const engine::Image& image, const engine::RectTransform& rt);
    void AddUiLabel(const engine::TextLabel& label, const engine::RectTransform& rt);
    // Glyph quads placed by an origin and two axes (pixels or world units per layout unit).
    void AddText(std::vector<FlatVertex>& out, Vector3 origin, Vector3 right, Vector3 up,
                 Color color);

    void DrawFlat(const std::vector<FlatVertex>& vertices, const Matrix4x4& matrix,
                  RenderStats& stats);
    void EnsureQuadIndices(size_t quads);
};

namespace {
// Clips the axis-aligned quads from `first` on to `clip` (a RectMask's rectangle), moving their
// texture coordinates with their edges; a quad wholly outside collapses to nothing.
void ClipQuads(std::vector<FlatVertex>& vertices, size_t first, const engine::Rect& clip) {
    // Takes four vertices at a time, which relies on Quad being the only thing that fills these
    // vectors.
    for (size_t q = first; q + 4 <= vertices.size(); q += 4) {
        FlatVertex* v = &vertices[q];
        const auto [lowX, highX] = std::minmax_element(
            v, v + 4, [](const FlatVertex& a, const FlatVertex& b) { return a.x < b.x; });
        const auto [lowY, highY] = std::minmax_element(
            v, v + 4, [](const FlatVertex& a, const FlatVertex& b) { return a.y < b.y; });
        // Copies, not references: the loop below moves the very corners these came from, and later
        // corners still need the old edges to scale by.
        const FlatVertex x0 = *lowX, x1 = *highX, y0 = *lowY, y1 = *highY;
        for (int i = 0; i < 4; ++i) {
            FlatVertex& p = v[i];
            const float x = std::clamp(p.x, clip.xMin(), clip.xMax());
            const float y = std::clamp(p.y, clip.yMin(), clip.yMax());
            // A quad from x 0 to 10 with u from 0 to 1, clipped at x 4: the left corners move by
            // 4, so their u becomes 4 / 10 = 0.4 and the visible part of the glyph keeps its size.
            // The test skips quads with no width, which would divide by zero.
            if (x1.x > x0.x) p.u += (x - p.x) / (x1.x - x0.x) * (x1.u - x0.u);
            if (y1.y > y0.y) p.v += (y - p.y) / (y1.y - y0.y) * (y1.v - y0.v);
            p.x = x;
            p.y = y;
        }
    }
}

// The corner of the block that sits on the label's anchor: x 0 left .. 1 right, y 0 top .. 1
// bottom.
Vector2 AlignmentFactors(engine::TextLabel::Alignment a) {
    // The enum counts along rows of three, from the top left. Value 5 gives 5 % 3 = 2 and 5 / 3 =
    // 1, so x is 1 and y is 0.5: right edge, middle row.
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

// The next mip level of a one-channel image: each texel the mean of the 2 x 2 it covers (the
// last row or column repeated where a side is odd). `width` and `height` become the new size.
std::vector<uint8_t> HalveImage(const std::vector<uint8_t>& pixels, int& width, int& height) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<uint8_t> out(static_cast<size_t>(w) * h);
    // Returns int so that four texels add up without overflowing a byte. The clamp matters once a
    // side is down to 1: both samples along it then read the same row or column. The + 2 in the
    // sum below rounds to nearest, so a total of 42 gives 11 where plain division would give 10.
    auto at = [&](int x, int y) -> int {
        return pixels[static_cast<size_t>(std::min(y, height - 1)) * width +
                      std::min(x, width - 1)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[static_cast<size_t>(y) * w + x] =
                static_cast<uint8_t>((at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) +
                                      at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1) + 2) /
                                     4);
    // Only now, after the loops: the lambda reads the old width and height by reference.
    width = w;
    height = h;
    return out;
}

void SetColorAttribute(float out[4], Color c) {
    out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
}

// The per-instance attributes of a lit mesh drawn with `material` at `model`.
Instance LitInstance(const Matrix4x4& model, const engine::Material& material) {
    using engine::Material;
    // The ids are looked up once, on the first call, and kept for every later instance.
    static const Material::PropertyId kBase = Material::PropertyToId(Material::BaseColor);
    static const Material::PropertyId kEmission = Material::PropertyToId(Material::EmissionColor);
    // Either colour may be missing from the material. The base then falls back to material.color()
    // and the emission to black, which adds nothing in the shader.
    const Color* base = material.FindColor(kBase);
    const Color* found = material.FindColor(kEmission);
    const Color emission = found ? *found : Color::black();
    Instance inst;
    std::copy(model.m.begin(), model.m.end(), inst.model);
    NormalMatrix(model, inst.normal);
    SetColorAttribute(inst.color, base ? *base : material.color());
    inst.emission[0] = emission.r, inst.emission[1] = emission.g, inst.emission[2] = emission.b;
    return inst;
}

// Drawn in the see-through pass, after the opaque meshes.
bool SeeThrough(const Instance& inst) {
    // The threshold leaves room for rounding: an alpha of 0.9995 still counts as opaque, and so
    // keeps writing depth.
    return inst.color[3] < 0.999f;
}
}  // namespace

// Also runs on an Impl that Create gives up on halfway. The names are then still 0, which GL's
// delete calls ignore.
SceneRenderer::Impl::~Impl() {
    for (Shape& s : shapes) {
        glDeleteVertexArrays(1, &s.vao);
        glDeleteBuffers(1, &s.vbo);
        glDeleteBuffers(1, &s.ibo);
    }
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &flatVao);
    glDeleteBuffers(1, &flatBuffer);
    glDeleteBuffers(1, &quadIndexBuffer);
    glDeleteTextures(1, &atlasTexture);
    glDeleteProgram(litProgram);
    glDeleteProgram(flatProgram);
}

void SceneRenderer::Impl::Build() {
    // Locations stay fixed once a program is linked, so they are looked up here and not in each
    // frame.
    uViewProjection = glGetUniformLocation(litProgram, "uViewProjection");
    uTowardsLight = glGetUniformLocation(litProgram, "uTowardsLight");
    uLightColor = glGetUniformLocation(litProgram, "uLightColor");
    uSkyAmbient = glGetUniformLocation(litProgram, "uSkyAmbient");
    uGroundAmbient = glGetUniformLocation(litProgram, "uGroundAmbient");
    uCameraPosition = glGetUniformLocation(litProgram, "uCameraPosition");
    uFogColor = glGetUniformLocation(litProgram, "uFogColor");
    uFogRange = glGetUniformLocation(litProgram, "uFogRange");
    uMatrix = glGetUniformLocation(flatProgram, "uMatrix");
    uAtlas = glGetUniformLocation(flatProgram, "uAtlas");

    glGenBuffers(1, &instanceBuffer);
    meshBuffers = std::make_unique<MeshBuffers>(kLastInstanceAttribute);
    for (int i = 0; i < kShapeCount; ++i) {
        const PrimitiveMesh mesh = PrimitiveMesh::Build(static_cast<engine::PrimitiveType>(i));
        Shape& s = shapes[i];
        glGenVertexArrays(1, &s.vao);
        glGenBuffers(1, &s.vbo);
        glGenBuffers(1, &s.ibo);
        // The vertex array has to be bound first, since it records the index buffer and the
        // attribute pointers set while it is bound.
        glBindVertexArray(s.vao);
        glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        // Reads from the vertex buffer bound just above. The pointers to the instance data are set
        // in Render instead, because their offset changes from draw to draw.
        SetUpMeshVertexLayout(kLastInstanceAttribute);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        s.indexCount = static_cast<GLsizei>(mesh.indices.size());
    }
    // Unbound so that later index buffer bindings can't end up in the last shape's vertex array.
    glBindVertexArray(0);

    glGenVertexArrays(1, &flatVao);
    glGenBuffers(1, &flatBuffer);
    glGenBuffers(1, &quadIndexBuffer);
    glBindVertexArray(flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, flatBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<void*>(offsetof(FlatVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<void*>(offsetof(FlatVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(FlatVertex),
                          reinterpret_cast<void*>(offsetof(FlatVertex, r)));
    // Bound while flatVao is, which ties the two together. EnsureQuadIndices counts on it: it
    // binds only the vertex array and uploads.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer);
    glBindVertexArray(0);
    EnsureQuadIndices(4096);

    glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    // Rows are packed without padding. GL's default alignment of 4 would misread any level whose
    // width isn't a multiple of 4, and the smallest levels never are.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The mip chain is averaged here: glGenerateMipmap costs the software rasteriser a shader
    // build of its own, tens of milliseconds before the first frame.
    std::vector<uint8_t> level = font->pixels();
    int w = font->width(), h = font->height();
    // Uploads before testing, so the 1 x 1 level is included: 4 x 2 goes on to 2 x 1 and then 1 x
    // 1. The mipmapped filter set below needs the chain complete down to there; otherwise the
    // texture would count as incomplete.
    for (GLint i = 0;; ++i) {
        glTexImage2D(GL_TEXTURE_2D, i, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, level.data());
        if (w <= 1 && h <= 1) break;
        level = HalveImage(level, w, h);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Keeps an index buffer for at least this many quads, each as two triangles: quad 1 uses vertices
// 4, 5, 6 and 4, 6, 7. Capacity at least doubles, so slow growth doesn't rebuild it every frame:
// from 4096, a need for 5000 makes 8192, while a need for 10000 makes exactly that. The pattern
// depends on nothing but the quad's number, so one buffer serves every flat draw.
void SceneRenderer::Impl::EnsureQuadIndices(size_t quads) {
    if (quads <= quadIndexCapacity) return;
    quadIndexCapacity = std::max(quads, quadIndexCapacity * 2);
    std::vector<uint32_t> indices(quadIndexCapacity * 6);
    for (size_t q = 0; q < quadIndexCapacity; ++q) {
        const auto v = static_cast<uint32_t>(q * 4);
        uint32_t* i = &indices[q * 6];
        i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v, i[4] = v + 2, i[5] = v + 3;
    }
    glBindVertexArray(flatVao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // Leaves no vertex array bound after growing, so DrawFlat has to bind its own after this call,
    // not before.
    glBindVertexArray(0);
}

void SceneRenderer::Impl::ChooseCamera(const engine::Camera* camera, const Lighting& lighting) {
    // A camera whose background still equals a new camera's default is taken as not having chosen
    // one, and gets the lighting's sky instead.
    static const Color kEngineDefaultBackground = engine::Camera().backgroundColor;
    const float aspect =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    if (camera) {
        view = camera->viewMatrix();
        projection = camera->projectionMatrix();
        const Quaternion q = camera->transform().rotation();
        cameraPosition = camera->transform().position();
        cameraRight = q * Vector3::right();
        cameraUp = q * Vector3::up();
        cameraForward = q * Vector3::forward();
        sky = camera->backgroundColor == kEngineDefaultBackground ? lighting.sky
                                                                  : camera->backgroundColor;
    } else {
        // With no main camera the scene is still drawn, from a fixed point above and behind the
        // origin, looking at (0, 0, 4).
        cameraPosition = {0, 6, -10};
        const Quaternion q = Quaternion::LookRotation(Vector3{0, 0, 4} - cameraPosition);
        const Quaternion inv = Quaternion::Inverse(q);
        // The inverse of placing the camera: a world point p has to become inv * (p - position),
        // which is a rotation by inv plus an offset of inv * -position.
        view = Matrix4x4::TRS(inv * -cameraPosition, inv, Vector3::one());
        projection = Matrix4x4::Perspective(60, aspect, 0.3f, 1000);
        cameraRight = q * Vector3::right();
        cameraUp = q * Vector3::up();
        cameraForward = q * Vector3::forward();
        sky = lighting.sky;
    }
    // The view is applied first, then the projection, since the matrix multiplies column vectors.
    viewProjection = projection * view;
}

// The registry's lists are in hierarchy order already; what is left is what draws this frame.
void SceneRenderer::Impl::Collect(const engine::RenderSystem::Lists& drawn) {
    for (const engine::MeshRenderer* mesh : drawn.meshes) AddMesh(*mesh);
    for (const engine::SpriteRenderer* sprite : drawn.sprites)
        sprites.push_back({sprite, ViewDepth(sprite->transform().position())});
    shadows.assign(drawn.shadows.begin(), drawn.shadows.end());
    worldLabels.assign(drawn.worldLabels.begin(), drawn.worldLabels.end());
    // Effects with no live particles are left out here.
    for (const engine::ParticleEffect* effect : drawn.particles)
        if (effect->particleCount() > 0) particles.push_back(effect);
    // A line needs two points to have a segment. AddLine relies on this, as it divides by the
    // number of points less one.
    for (const engine::LineDrawing* line : drawn.lines)
        if (line->pointCount() > 1) lines.push_back(line);
    // A root canvas has no canvas above it, so it shows exactly when it is active and enabled.
    for (size_t i = 0; i < drawn.canvases.size(); ++i) {
        // A reference into the registry's list, whose address is kept in the draw list, so it has
        // to stay put until Render is done with the UI.
        const engine::RenderSystem::RootCanvas& c = drawn.canvases[i];
        if (c.canvas->isActiveAndEnabled()) canvases.push_back({&c, c.canvas->sortingOrder, i});
    }
}

// Sorts one renderer into the frame's lists. Run-time geometry comes first, then a named mesh,
// drawn as its box, and only then the primitive.
void SceneRenderer::Impl::AddMesh(const engine::MeshRenderer& r) {
    const engine::Transform& t = r.transform();
    Matrix4x4 model = Matrix4x4::TRS(t.position(), t.rotation(), t.lossyScale());
    if (r.geometry) {
        AddGeometry(r, model);
        return;
    }
    int shape = static_cast<int>(r.primitive);
    // The cube spans -0.5 to 0.5, so scaling it by the bounds' size and moving it to their centre
    // fills them exactly. Multiplying on the right applies this inside the object's own transform.
    if (!r.mesh.empty()) {
        // No mesh data yet: stand in with the mesh's box.
        model = model *
                Matrix4x4::TRS(r.meshBounds.center(), Quaternion::identity(), r.meshBounds.size());
        shape = static_cast<int>(engine::PrimitiveType::Cube);
    }
    const Instance inst = LitInstance(model, r.material());
    // The depth is that of the object's position, not of its nearest point, so two large
    // overlapping meshes are ordered by where their origins lie.
    if (SeeThrough(inst))
        seeThrough.push_back({shape, ViewDepth(t.position()), inst});
    else
        opaque[shape].push_back({shape, ViewDepth(t.position()), inst});
}

void SceneRenderer::Impl::AddGeometry(const engine::MeshRenderer& r, const Matrix4x4& model) {
    const MeshBuffers::Entry& buffers = meshBuffers->Get(r.geometry);
    const std::vector<engine::Material>& materials = r.materials();
    // Once per renderer, before the loop over its sub-meshes.
    ++geometryRenderers;
    for (size_t i = 0; i < buffers.subMeshes.size(); ++i) {
        // Skipping leaves i alone, so later sub-meshes still match their own materials.
        if (buffers.subMeshes[i].indexCount == 0) continue;
        // Sub-meshes beyond the last material share it: with two materials, four sub-meshes use 0,
        // 1, 1, 1. The list has to hold at least one.
        const GeometryDraw draw{&buffers, buffers.subMeshes[i],
                                LitInstance(model, materials[std::min(i, materials.size() - 1)])};
        (SeeThrough(draw.instance) ? seeThroughGeometry : geometry).push_back(draw);
    }
}

// Appends the corners in the order given, which has to go round the edge, as the index buffer cuts
// the quad from a to c. Either direction round will do, since flat draws run with culling off. A
// colour per corner is what makes the gradients of the sky, lines and shadows.
void SceneRenderer::Impl::Quad(std::vector<FlatVertex>& out, Vector3 a, Vector3 b, Vector3 c,
                               Vector3 d, Color ca, Color cb, Color cc, Color cd, Vector2 uvA,
                               Vector2 uvB, Vector2 uvC, Vector2 uvD) const {
    auto push = [&](Vector3 p, Color col, Vector2 uv) {
        out.push_back({p.x, p.y, p.z, uv.x, uv.y, ToByte(col.r), ToByte(col.g), ToByte(col.b),
                       ToByte(col.a)});
    };
    push(a, ca, uvA);
    push(b, cb, uvB);
    push(c, cc, uvC);
    push(d, cd, uvD);
}

// The rectangle lies in the object's own xy plane, so it turns and scales with the object and does
// not face the camera by itself.
void SceneRenderer::Impl::AddSprite(const engine::SpriteRenderer& s) {
    const engine::Transform& t = s.transform();
    const float hx = s.size.x * 0.5f, hy = s.size.y * 0.5f;
    const Vector3 a = t.TransformPoint({-hx, -hy, 0}), b = t.TransformPoint({hx, -hy, 0});
    const Vector3 c = t.TransformPoint({hx, hy, 0}), d = t.TransformPoint({-hx, hy, 0});
    SolidQuad(world, a, b, c, d, s.color);
}

bool SceneRenderer::Impl::AddShadow(const engine::BlobShadow& s, const Lighting& lighting) {
    static const ShadowCircle circle;
    Vector3 across, along;
    s.Axes(across, along);
    Vector3 centre = s.groundPoint();
    centre.y += kShadowLift;
    // The longer of the two half-axes. A shadow whose centre is further than this behind the
    // camera can't reach into view.
    const float reach = std::sqrt(std::max(across.sqrMagnitude(), along.sqrMagnitude()));
    if (reach <= 0 || ViewDepth(centre) < -reach) return false;
    // The ground under it goes into the haze with distance; so does the shadow.
    const float haze = engine::Mathf::InverseLerp(lighting.fogStart, lighting.fogEnd,
                                                  (centre - cameraPosition).magnitude());
    // Opacity 0.6 halfway through the fog gives 0.6 * (1 - 0.5) = 0.3.
    const float dark = engine::Mathf::Clamp01(s.opacity) * (1 - haze);
    // Less than half a step of the colour byte would round to alpha 0 anyway, so no quads are
    // spent on it.
    if (dark < 0.5f / 255) return false;

    const float softness = engine::Mathf::Clamp01(s.softness);
    std::array<float, kShadowBands + 1> ring{}, alpha{};
    for (int k = 0; k <= kShadowBands; ++k) {
        // With softness 0.6 the rings lie at 0.4, 0.6, 0.8 and 1 of the full size, and their alpha
        // is 1, 0.74, 0.26 and 0 times dark. Softness 0 puts all four at the rim, softness 1 puts
        // the first at the centre.
        const float t = static_cast<float>(k) / kShadowBands;
        ring[k] = 1 - softness + softness * t;
        alpha[k] = dark * (1 - t * t * (3 - 2 * t));
    }
    auto at = [&](int k, int i) {
        return centre + across * (circle.cos[i] * ring[k]) + along * (circle.sin[i] * ring[k]);
    };
    auto shade = [&](int k) { return Color{0, 0, 0, alpha[k]}; };
    const Vector2 w = font->whiteUv();
    // The solid middle, two segments a quad.
    if (ring[0] > 1e-3f)
        for (int i = 0; i < kShadowSegments; i += 2)
            SolidQuad(world, centre, at(0, i), at(0, i + 1), at(0, i + 2), shade(0));
    // Without softness the bands have no width, so they are left out, just as the middle is when
    // the first ring has shrunk to a point. With both parts a shadow costs 8 + 3 * 16 = 56 quads.
    if (softness > 1e-3f)
        for (int k = 0; k < kShadowBands; ++k)
            for (int i = 0; i < kShadowSegments; ++i)
                Quad(world, at(k, i), at(k + 1, i), at(k + 1, i + 1), at(k, i + 1), shade(k),
                     shade(k + 1), shade(k + 1), shade(k), w, w, w, w);
    return true;
}

void SceneRenderer::Impl::AddParticles(const engine::ParticleEffect& p) {
    const bool local = p.simulationSpace == engine::ParticleEffect::SimulationSpace::Local;
    const engine::Transform& t = p.transform();
    for (const engine::Particle& particle : p.particles()) {
        // Only the position follows the transform in local space. The size is used as it is, so
        // the object's scale doesn't enlarge its particles.
        const Vector3 centre = local ? t.TransformPoint(particle.position) : particle.position;
        // Half the size along each of the camera's axes, so every particle faces the viewer
        // squarely.
        const Vector3 r = cameraRight * (particle.size * 0.5f),
                      u = cameraUp * (particle.size * 0.5f);
        SolidQuad(world, centre - r - u, centre + r - u, centre + r + u, centre - r + u,
                  particle.color);
    }
}

void SceneRenderer::Impl::AddLine(const engine::LineDrawing& l) {
    // The points in world space, into a reused buffer (WorldPoints would allocate every frame).
    linePoints.assign(l.points().begin(), l.points().end());
    if (!l.useWorldSpace)
        for (Vector3& p : linePoints) p = l.transform().TransformPoint(p);
    // At least 2, since Collect drops shorter lines, so last is never 0.
    const size_t n = linePoints.size();
    const float last = static_cast<float>(n - 1);
    // The offset from point i to the ribbon's edge, at right angles to both the line and the
    // direction to the eye, so the ribbon shows its width from wherever it is seen. The direction
    // runs from the previous point to the next, or along the only neighbour at an end. Two
    // segments that meet at a point get the same offset there, which closes the joint.
    auto side = [&](size_t i, float width) {
        const Vector3 prev = linePoints[i > 0 ? i - 1 : i],
                      next = linePoints[i + 1 < n ? i + 1 : i];
        const Vector3 along = (next - prev).normalized();
        const Vector3 toEye = (cameraPosition - linePoints[i]).normalized();
        return Vector3::Cross(along, toEye).normalized() * (width * 0.5f);
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        // Progress goes by point number, not by length: with five points, colour and width change
        // by a quarter per segment however long each is.
        const float t0 = static_cast<float>(i) / last, t1 = static_cast<float>(i + 1) / last;
        const Color c0 = Color::Lerp(l.startColor, l.endColor, t0),
                    c1 = Color::Lerp(l.startColor, l.endColor, t1);
        const Vector3 s0 = side(i, engine::Mathf::Lerp(l.startWidth, l.endWidth, t0));
        const Vector3 s1 = side(i + 1, engine::Mathf::Lerp(l.startWidth, l.endWidth, t1));
        const Vector2 w = font->whiteUv();
        Quad(world, linePoints[i] - s0, linePoints[i + 1] - s1, linePoints[i + 1] + s1,
             linePoints[i] + s0, c0, c1, c1, c0, w, w, w, w);
    }
}

// Reads the glyphs left by the last Layout and doesn't clear them, so a label can be added twice,
// first as its shadow and then as its text.
void SceneRenderer::Impl::AddText(std::vector<FlatVertex>& out, Vector3 origin, Vector3 right,
                                  Vector3 up, Color color) {
    for (const GlyphQuad& g : glyphs) {
        const Vector3 a = origin + right * g.x0 + up * g.y0, b = origin + right * g.x1 + up * g.y0;
        const Vector3 c = origin + right * g.x1 + up * g.y1, d = origin + right * g.x0 + up * g.y1;
        Quad(out, a, b, c, d, color, color, color, color, {g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1},
             {g.u0, g.v1});
    }
}

void SceneRenderer::Impl::AddWorldLabel(const engine::TextLabel& label) {
    const Color color = label.drawColor();
    if (label.text().empty() || color.a <= 0) return;
    const engine::Transform& t = label.transform();
    // A tenth of a world unit per point of font size, scaled by the object's height: size 30 at
    // scale 1 makes 3 units.
    const float size = label.fontSize() * 0.1f * t.lossyScale().y;
    const Vector2 align = AlignmentFactors(label.alignment());
    glyphs.clear();
    font->Layout(label.text(), size, align.x, glyphs);
    // The origin is the block's top left corner. A block 4 wide and 1 high with centred alignment
    // (0.5, 0.5) starts 2 to the left of the object and 0.5 above it. The same align.x goes to
    // Layout, for the lines within the block.
    const Vector2 block = font->Measure(label.text(), size);
    // The alignment's corner of the block sits on the object.
    const Vector3 origin =
        t.position() - cameraRight * (block.x * align.x) + cameraUp * (block.y * align.y);
    // A shadow a little behind and below keeps light text readable on a light track.
    const Color shadow{0, 0, 0, color.a * 0.35f};
    // Scales with the text. The shadow is added before the text because depth isn't written in
    // this pass: what is added later blends on top.
    const float drop = size * 0.06f;
    AddText(world, origin + (cameraRight - cameraUp) * drop + cameraForward * drop, cameraRight,
            cameraUp, shadow);
    AddText(world, origin, cameraRight, cameraUp, color);
}

void SceneRenderer::Impl::AddUiImage(const engine::Image& image, const engine::RectTransform& rt) {
    const Color color = image.drawColor();
    if (color.a <= 0) return;
    const engine::Rect screen = rt.screenRect();
    engine::Rect part = screen;
    // Carries the filled part from the element's own units over to pixels, along x only. If the
    // rect starts at -50 and is 100 wide, a fill 25 wide from -50 on a screen rect at x 200, 300
    // wide, becomes x 200 and width 75.
    if (image.type == engine::Image::Type::Filled) {
        const engine::Rect local = rt.rect(), filled = image.FilledRect();
        // Without a width there is no scale to carry over, and the division below would fail.
        if (local.width <= 0) return;
        part.x = screen.x + (filled.x - local.x) / local.width * screen.width;
        part.width = filled.width / local.width * screen.width;
    }
    if (part.width <= 0 || part.height <= 0) return;
    SolidQuad(ui, {part.xMin(), part.yMin(), 0}, {part.xMax(), part.yMin(), 0},
              {part.xMax(), part.yMax(), 0}, {part.xMin(), part.yMax(), 0}, color);
}

void SceneRenderer::Impl::AddUiLabel(const engine::TextLabel& label,
                                     const engine::RectTransform& rt) {
    const Color color = label.drawColor();
    if (label.text().empty() || color.a <= 0) return;
    // The same element in its own units and in pixels. A rect 40 units high that covers 60 pixels
    // gives 1.5 pixels a unit, so font size 20 is laid out at 30.
    const engine::Rect local = rt.rect(), screen = rt.screenRect();
    // Canvas units to pixels, with the canvas's scale and any scaling of the element on the way.
    float pixelsPerUnit = local.height > 0 ? screen.height / local.height : 0;
    // An element without a height gives no ratio, so the canvas's scale is used. With no canvas
    // either, the size stays 0 and nothing is drawn.
    if (pixelsPerUnit <= 0)
        if (const engine::Canvas* canvas = rt.canvas()) pixelsPerUnit = canvas->scaleFactor();
    const float size = label.fontSize() * pixelsPerUnit;
    if (size <= 0) return;
    const Vector2 align = AlignmentFactors(label.alignment());
    glyphs.clear();
    font->Layout(label.text(), size, align.x, glyphs);
    const Vector2 block = font->Measure(label.text(), size);
    // Pixels count upwards from the bottom, so the top edge is yMax. For a rect from y 100 to 160
    // and a block 20 high, middle alignment starts the text at 160 - 40 * 0.5 = 140, which leaves
    // 20 pixels above and below.
    const Vector3 origin{screen.x + (screen.width - block.x) * align.x,
                         screen.yMax() - (screen.height - block.y) * align.y, 0};
    // At least one whole pixel, or the shadow of small text would all but vanish behind it: size
    // 12 would give 0.6.
    const float drop = std::max(1.0f, size * 0.05f);
    AddText(ui, origin + Vector3{drop, -drop, 0}, Vector3::right(), Vector3::up(),
            {0, 0, 0, color.a * 0.35f});
    AddText(ui, origin, Vector3::right(), Vector3::up(), color);
}

// Uploads the quads and draws them in one call, in the order they were added. Depth, culling and
// blending are left as the caller set them. An empty list costs no draw call and isn't counted.
void SceneRenderer::Impl::DrawFlat(const std::vector<FlatVertex>& vertices, const Matrix4x4& matrix,
                                   RenderStats& stats) {
    if (vertices.empty()) return;
    const size_t quads = vertices.size() / 4;
    // Has to come before the vertex array is bound, since growing the indices leaves it unbound.
    EnsureQuadIndices(quads);
    glUseProgram(flatProgram);
    glUniformMatrix4fv(uMatrix, 1, GL_FALSE, matrix.m.data());
    glUniform1i(uAtlas, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glBindVertexArray(flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, flatBuffer);
    // New storage for the same buffer name each time, so the pointers recorded in flatVao stay
    // valid, and the sky's, the world's and the UI's draws can share it within a frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FlatVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++stats.drawCalls;
}

// -------------------------------------------------------------------------------------------------

SceneRenderer::SceneRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete: unique_ptr needs the full type to delete it.
SceneRenderer::~SceneRenderer() = default;

// Returns null on failure and puts the reason in `error`, which may itself be null. Whatever was
// made up to then goes with the Impl. A GL context has to be current.
std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string* error,
                                                     const std::string& shaderCache) {
    auto impl = std::make_unique<Impl>();
    std::string why;
    impl->font = FontAtlas::Load(FontAtlas::kDefaultFont, &why);
    if (!impl->font) {
        if (error) *error = why;
        return nullptr;
    }
    impl->litProgram = BuildProgram(kLitVertex, kLitFragment, shaderCache, why).program;
    impl->flatProgram = BuildProgram(kFlatVertex, kFlatFragment, shaderCache, why).program;
    if (!impl->litProgram || !impl->flatProgram) {
        if (error) *error = "shaders did not build: " + why;
        return nullptr;
    }
    // Needs the font's pixels and both linked programs, so it can't run any earlier.
    impl->Build();
    return std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(impl)));
}

// Draws one frame into whichever framebuffer is bound, at the size of engine::Screen. GL state
// that a pass depends on is set again here, as other passes change it.
void SceneRenderer::Render(engine::Engine& engine) {
    Impl& d = *impl_;
    stats_ = {};
    const int width = engine::Screen::width(), height = engine::Screen::height();
    d.ChooseCamera(engine::Camera::main(), lighting);

    // Clearing keeps the capacity, so the vectors stop allocating once they have grown to fit the
    // scene.
    for (auto& batch : d.opaque) batch.clear();
    d.seeThrough.clear();
    d.geometry.clear();
    d.seeThroughGeometry.clear();
    d.geometryRenderers = 0;
    d.meshBuffers->Release();
    d.sprites.clear();
    d.shadows.clear();
    d.worldLabels.clear();
    d.particles.clear();
    d.lines.clear();
    d.canvases.clear();
    d.world.clear();
    d.ui.clear();
    // Nothing ever joined the registry of an engine that has none: nothing to collect.
    engine::RenderSystem* registry = engine::RenderSystem::Find(engine);
    // May stay null. The canvas list is then empty too, so the UI loop at the end never reaches
    // drawn.
    const engine::RenderSystem::Lists* drawn = registry ? &registry->lists() : nullptr;
    if (drawn) d.Collect(*drawn);

    // Used both for the bottom of the sky and as the fog colour, so distant meshes fade into the
    // sky behind them. A lift of 0 makes it the plain sky colour.
    const Color horizon = Color::Lerp(d.sky, Color::white(), lighting.horizonLift);
    glViewport(0, 0, width, height);
    // A clear obeys the scissor box and the depth mask, so both are reset first; otherwise
    // leftover state could keep part of the last picture or its depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(d.sky.r, d.sky.g, d.sky.b, 1);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that the picture stays opaque: drawing at alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1. With the colour's factors it would be 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Matrix4x4 pixels =
        Matrix4x4::Orthographic(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);

    // 2-3. Meshes.
    d.instances.clear();
    // Where each shape's run begins in the instance list. Three instances of shape 0 and two of
    // shape 1 give 0, 3, 5, 5, 5, 5.
    std::array<size_t, kShapeCount> firstOpaque{};
    for (int s = 0; s < kShapeCount; ++s) {
        firstOpaque[s] = d.instances.size();
        std::sort(d.opaque[s].begin(), d.opaque[s].end(),
                  [](const MeshDraw& a, const MeshDraw& b) { return a.depth < b.depth; });
        for (const MeshDraw& m : d.opaque[s]) d.instances.push_back(m.instance);
    }
    // Far to near, the reverse of the opaque sort: a see-through surface has to blend over what is
    // already behind it.
    std::sort(d.seeThrough.begin(), d.seeThrough.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });
    const size_t firstSeeThrough = d.instances.size();
    for (const MeshDraw& m : d.seeThrough) d.instances.push_back(m.instance);
    // Taken before the sub-meshes are added, while the list still holds one instance per renderer.
    stats_.meshes = static_cast<int>(d.instances.size()) + d.geometryRenderers;
    const size_t firstGeometry = d.instances.size();
    for (const GeometryDraw& g : d.geometry) d.instances.push_back(g.instance);
    for (const GeometryDraw& g : d.seeThroughGeometry) d.instances.push_back(g.instance);

    // The sky goes behind everything, drawn after the opaque meshes at the far plane so only the
    // pixels they left uncovered pay for it.
    auto drawSky = [&] {
        glEnable(GL_DEPTH_TEST);
        // The depth buffer was cleared to 1, the far plane's own depth, so an equal depth has to
        // pass or the sky would never show.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        const auto w = static_cast<float>(width), h = static_cast<float>(height);
        const Vector2 uv = d.font->whiteUv();
        // Borrows the UI's list, still empty at this point. The lower two corners take the horizon
        // colour and the upper two the sky's, which gives the gradient.
        d.Quad(d.ui, {0, 0, 1}, {w, 0, 1}, {w, h, 1}, {0, h, 1}, horizon, horizon, d.sky, d.sky, uv,
               uv, uv, uv);
        d.DrawFlat(d.ui, pixels, stats_);
        // Emptied again, or the UI pass would draw the sky a second time over the whole picture.
        d.ui.clear();
        glDepthMask(GL_TRUE);
    };
    // With meshes present the sky is drawn further down instead, between the opaque and the
    // see-through ones.
    if (d.instances.empty()) drawSky();
    if (!d.instances.empty()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Matches the winding that PrimitiveMesh's Finish produces. A change to one without the
        // other would show the insides of the shapes.
        glFrontFace(GL_CCW);
        glUseProgram(d.litProgram);
        glUniformMatrix4fv(d.uViewProjection, 1, GL_FALSE, d.viewProjection.m.data());
        glUniform3f(d.uTowardsLight, lighting.towardsLight.x, lighting.towardsLight.y,
                    lighting.towardsLight.z);
        glUniform3f(d.uLightColor, lighting.lightColor.r, lighting.lightColor.g,
                    lighting.lightColor.b);
        glUniform3f(d.uSkyAmbient, lighting.skyAmbient.r, lighting.skyAmbient.g,
                    lighting.skyAmbient.b);
        glUniform3f(d.uGroundAmbient, lighting.groundAmbient.r, lighting.groundAmbient.g,
                    lighting.groundAmbient.b);
        glUniform3f(d.uCameraPosition, d.cameraPosition.x, d.cameraPosition.y, d.cameraPosition.z);
        glUniform3f(d.uFogColor, horizon.r, horizon.g, horizon.b);
        glUniform2f(d.uFogRange, lighting.fogStart, lighting.fogEnd);
        glBindBuffer(GL_ARRAY_BUFFER, d.instanceBuffer);
        // One upload for every mesh of the frame; each draw then reads its own run of it.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(d.instances.size() * sizeof(Instance)),
                     d.instances.data(), GL_STREAM_DRAW);
        // Draws `count` instances starting at number `first`. OpenGL ES 3.0 has no draw call that
        // takes a first instance, so the attribute pointers are moved instead: first = 3 starts
        // them 3 * 128 = 384 bytes in. These pointers are kept in the vertex array, so they have
        // to be set again for each run.
        auto drawInstances = [&](GLuint vao, GLsizei indexCount, GLenum indexType,
                                 size_t indexOffset, size_t first, size_t count) {
            glBindVertexArray(vao);
            glBindBuffer(GL_ARRAY_BUFFER, d.instanceBuffer);  // the sky's draw rebinds it
            const auto base = static_cast<GLintptr>(first * sizeof(Instance));
            auto at = [&](size_t offset) {
                return reinterpret_cast<void*>(base + static_cast<GLintptr>(offset));
            };
            // A matrix attribute takes one location per column: four for the model, three for the
            // normals.
            for (GLuint c = 0; c < 4; ++c)
                glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      at(offsetof(Instance, model) + c * 4 * sizeof(float)));
            for (GLuint c = 0; c < 3; ++c)
                glVertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      at(offsetof(Instance, normal) + c * 3 * sizeof(float)));
            glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  at(offsetof(Instance, color)));
            glVertexAttribPointer(10, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  at(offsetof(Instance, emission)));
            // indexOffset is in bytes from the start of the index buffer, not a count of indices.
            glDrawElementsInstanced(GL_TRIANGLES, indexCount, indexType,
                                    reinterpret_cast<void*>(indexOffset),
                                    static_cast<GLsizei>(count));
            ++stats_.drawCalls;
        };
        auto draw = [&](int shape, size_t first, size_t count) {
            const Impl::Shape& s = d.shapes[shape];
            drawInstances(s.vao, s.indexCount, GL_UNSIGNED_SHORT, 0, first, count);
        };
        // Each sub-mesh of a run-time mesh is one draw of one instance.
        auto drawGeometry = [&](const std::vector<GeometryDraw>& list, size_t first) {
            for (size_t i = 0; i < list.size(); ++i)
                drawInstances(list[i].buffers->vao, static_cast<GLsizei>(list[i].range.indexCount),
                              GL_UNSIGNED_INT, list[i].range.firstIndex * sizeof(uint32_t),
                              first + i, 1);
        };
        // Shapes without instances are skipped, so the opaque primitives take at most six draws.
        for (int s = 0; s < kShapeCount; ++s)
            if (!d.opaque[s].empty()) draw(s, firstOpaque[s], d.opaque[s].size());
        drawGeometry(d.geometry, firstGeometry);
        drawSky();
        // See-through meshes go far to near; neighbours of one shape share a draw.
        glUseProgram(d.litProgram);
        // The sky's draw switched to the flat program and turned culling off, so both are put
        // back. The lit program's uniforms keep their values across the switch.
        glEnable(GL_CULL_FACE);
        // See-through surfaces are tested against depth but don't write it, so one can't hide
        // another drawn after it.
        glDepthMask(GL_FALSE);
        drawGeometry(d.seeThroughGeometry, firstGeometry + d.geometry.size());
        // Cube, cube, sphere, cube becomes three draws, of 2, 1 and 1. Joining the last cube to
        // the first two would save a draw but break the order by depth.
        for (size_t i = 0; i < d.seeThrough.size();) {
            size_t j = i + 1;
            while (j < d.seeThrough.size() && d.seeThrough[j].shape == d.seeThrough[i].shape) ++j;
            draw(d.seeThrough[i].shape, firstSeeThrough + i, j - i);
            i = j;
        }
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }

    // 4. Unlit world things, all in one draw, over the meshes and tested against them.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The quads that follow are hidden by meshes but not by each other: among them, what is added
    // later lies on top. That makes the order of the loops below the order of the layers.
    glDepthMask(GL_FALSE);
    // Shadows first: they lie on the ground, under whatever else stands there.
    for (const engine::BlobShadow* s : d.shadows)
        stats_.shadows += d.AddShadow(*s, lighting) ? 1 : 0;
    for (const engine::LineDrawing* l : d.lines) d.AddLine(*l);
    for (const engine::ParticleEffect* p : d.particles) d.AddParticles(*p);
    // sortingOrder comes first, so a sprite with a higher one covers a nearer sprite with a lower
    // one. Distance decides only between equals, far to near.
    std::sort(d.sprites.begin(), d.sprites.end(), [](const SpriteDraw& a, const SpriteDraw& b) {
        if (a.sprite->sortingOrder != b.sprite->sortingOrder)
            return a.sprite->sortingOrder < b.sprite->sortingOrder;
        return a.depth > b.depth;
    });
    for (const SpriteDraw& s : d.sprites) d.AddSprite(*s.sprite);
    for (const engine::TextLabel* label : d.worldLabels) d.AddWorldLabel(*label);
    stats_.worldQuads = static_cast<int>(d.world.size() / 4);
    // One draw for everything collected above, in the order it was added.
    d.DrawFlat(d.world, d.viewProjection, stats_);

    // 5. UI on top.
    glDisable(GL_DEPTH_TEST);
    // std::sort may reorder equal elements, so the position found in the registry is compared as
    // well; otherwise canvases with the same order could swap.
    std::sort(d.canvases.begin(), d.canvases.end(), [](const CanvasDraw& a, const CanvasDraw& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                                : a.found < b.found;
    });
    for (const CanvasDraw& c : d.canvases)
        for (const engine::RenderSystem::UiItem& item : drawn->ItemsOf(*c.canvas)) {
            // Marks where this item's quads begin, so that its mask clips them and none of those
            // added before.
            const size_t first = d.ui.size();
            if (item.image)
                d.AddUiImage(*item.image, *item.rect);
            else
                d.AddUiLabel(*item.label, *item.rect);
            // Clipping on the CPU instead of with a scissor box per mask is what lets the whole UI
            // go out in one draw. It works on upright rectangles, which both UI helpers produce.
            if (item.mask) ClipQuads(d.ui, first, item.mask->clipRect());
        }
    stats_.uiQuads = static_cast<int>(d.ui.size() / 4);
    d.DrawFlat(d.ui, pixels, stats_);
    // Depth writes are left on for whatever draws or clears next.
    glDepthMask(GL_TRUE);
}

}  // namespace app
