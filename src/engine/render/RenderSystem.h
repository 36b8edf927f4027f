// The render registry: what there is to draw, kept up to date by the drawing components
// themselves, so the renderer walks short lists instead of every component of every object.
//
// Mesh renderers, sprite renderers, blob shadows, particle effects, line drawings, images, text
// labels and rect masks join when they are enabled on an active object and leave when disabled,
// deactivated or destroyed.
// Canvases join when created and leave when destroyed (a disabled canvas still keeps its subtree
// out of the 3D view). The lists come out in hierarchy order (the active scene's roots, then the
// persistent scene's, each object before its children, components in their order), sorted
// again only after members joined or left or the hierarchy changed (Engine::hierarchyVersion),
// so a steady frame costs one comparison and allocates nothing.
//
// How the hierarchy splits what draws: everything under a canvas (and after it, on the canvas's
// own object) is UI only. A canvas with no canvas above it is a root canvas; its UI items are
// the images and text labels with a RectTransform on its object and below, minus those a
// disabled canvas in between hides. A text label without a RectTransform outside any canvas is
// a world label.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class BlobShadow;
class Canvas;
class Image;
class LineDrawing;
class MeshRenderer;
class ParticleEffect;
class RectMask;
class RectTransform;
class SpriteRenderer;
class TextLabel;

class RenderSystem final : public System {
public:
    explicit RenderSystem(Engine& engine);
    static constexpr size_t kMembersReserved = 1024;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The engine's registry, added the first time a component joins.
    static RenderSystem& Of(Engine& engine);
    // The engine's registry or nullptr (nothing ever joined); found without a cast, for the
    // renderer that asks every frame.
    [[nodiscard]] static RenderSystem* Find(const Engine& engine);

    // One image or text label of a root canvas, with the RectTransform that places it.
    struct UiItem {
        const Image* image = nullptr;  // one of image and label is set
        const TextLabel* label = nullptr;
        const RectTransform* rect = nullptr;
        const RectMask* mask = nullptr;  // the innermost enabled mask it is drawn within, if any
    };
    struct RootCanvas {
        Canvas* canvas = nullptr;
        size_t firstItem = 0;  // its items in Lists::uiItems
        size_t itemCount = 0;
    };
    struct Lists {
        std::vector<MeshRenderer*> meshes;
        std::vector<SpriteRenderer*> sprites;
        std::vector<BlobShadow*> shadows;
        std::vector<ParticleEffect*> particles;
        std::vector<LineDrawing*> lines;
        std::vector<TextLabel*> worldLabels;
        // Every root canvas, shown or not: whether it draws (enabled, active) and its sorting
        // order are read at drawing time.
        std::vector<RootCanvas> canvases;
        std::vector<UiItem> uiItems;

        [[nodiscard]] std::span<const UiItem> ItemsOf(const RootCanvas& c) const {
            return {uiItems.data() + c.firstItem, c.itemCount};
        }
    };
    // The lists, brought up to date first. Valid until the next change to the members or the
    // hierarchy.
    const Lists& lists();

    // Members, in no particular order (for tests).
    [[nodiscard]] size_t memberCount() const { return members_.size(); }

private:
    friend class BlobShadow;
    friend class Canvas;
    friend class Image;
    friend class LineDrawing;
    friend class MeshRenderer;
    friend class ParticleEffect;
    friend class RectMask;
    friend class SpriteRenderer;
    friend class TextLabel;

    enum class Kind : uint8_t { Mesh, Sprite, Shadow, Particles, Line, Label, Image, Canvas, Mask };
    struct Member {
        Component* component;
        Kind kind;
    };
    // A member placed in the hierarchy while sorting: its object's pre-order number, the end of
    // that object's subtree and its index among the object's components.
    struct Placed {
        Component* component;
        Kind kind;
        const SceneObject* object;
        uint32_t order, end, index;
        bool Before(const Placed& o) const {
            return order != o.order ? order < o.order : index < o.index;
        }
        bool Contains(const Placed& o) const {
            return Before(o) && o.order < end;  // later on this object, or below it
        }
    };

    void Join(Component& c, Kind kind);
    void Leave(Component& c);
    // A change the lists depend on that is not a member joining or leaving (a canvas enabled).
    void Invalidate() { stale_ = true; }
    void Rebuild();
    void Number(const SceneObject& object, uint32_t& next);

    Engine& engine_;
    std::vector<Member> members_;
    Lists lists_;
    bool stale_ = true;
    uint64_t sortedVersion_ = 0;
    // Reused while sorting.
    std::vector<Placed> placed_;
    std::vector<const Placed*> roots_, hiding_, masks_;
};

}  // namespace engine
