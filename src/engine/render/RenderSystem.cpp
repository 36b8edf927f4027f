/*
 * Turns an unordered list of registered components into draw lists that follow the scene
 * hierarchy. Join and Leave only edit the members and mark the lists stale; the work waits until
 * lists() is called. Rebuild then numbers the objects by walking the scenes, sorts the components
 * by those numbers and hands each to the list for its kind. UI items are grouped under their root
 * canvas, with the innermost mask around them.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/render/BlobShadow.h"
#include "engine/render/LineDrawing.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace engine {

namespace {
// Marks components whose object the walk did not reach. As the largest number it belongs at the
// end of the order, where Rebuild stops.
constexpr uint32_t kUnplaced = std::numeric_limits<uint32_t>::max();

// Orders entries by object address. The mixed overloads let equal_range search with a bare object
// pointer, and std::less gives a total order even for unrelated pointers.
template <class Placed>
struct ByObject {
    bool operator()(const Placed& a, const Placed& b) const { return less(a.object, b.object); }
    bool operator()(const Placed& a, const SceneObject* b) const { return less(a.object, b); }
    bool operator()(const SceneObject* a, const Placed& b) const { return less(a, b.object); }
    std::less<const SceneObject*> less;
};

// Tells apart components on the same object, which all share its order number.
uint32_t IndexOf(const SceneObject& object, const Component* c) {
    const auto& all = object.components();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == c) return static_cast<uint32_t>(i);
    return 0;
}
}  // namespace

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {
    // Room for a level's renderers from the start: one switched on mid-level (a dog stage shown
    // for the first time) then joins without growing the list.
    members_.reserve(kMembersReserved);
}

RenderSystem& RenderSystem::Of(Engine& engine) {
    if (RenderSystem* s = engine.GetSystem<RenderSystem>()) return *s;
    return engine.AddSystem<RenderSystem>(engine);
}

// Unlike Of, this does not create the system, so a component being disabled can leave without
// bringing one into being.
RenderSystem* RenderSystem::Find(const Engine& engine) {
    return engine.GetSystem<RenderSystem>();
}

// Duplicates are not checked for, and Leave removes one entry per call, so the two must be paired.
void RenderSystem::Join(Component& c, Kind kind) {
    members_.push_back({&c, kind});
    stale_ = true;
}

void RenderSystem::Leave(Component& c) {
    // From the back: what joined last tends to leave first (pooled effects, UI popping up).
    for (size_t i = members_.size(); i-- > 0;) {
        if (members_[i].component != &c) continue;
        // Filling the gap with the last entry changes the order of members_, which is harmless
        // because Rebuild sorts its own copy.
        members_[i] = members_.back();
        members_.pop_back();
        stale_ = true;
        return;
    }
}

// The returned lists are refilled in place by a later rebuild, so neither they nor their pointers
// should be kept across changes to members or hierarchy.
const RenderSystem::Lists& RenderSystem::lists() {
    if (stale_ || sortedVersion_ != engine_.hierarchyVersion()) {
        Rebuild();
        stale_ = false;
        sortedVersion_ = engine_.hierarchyVersion();
    }
    return lists_;
}

// Numbers an object before its children, so a subtree covers [order, end). If A has children B and
// D, and B has child C, then A is [0, 4), B [1, 3), C [2, 3) and D [3, 4). The iterators are held
// across the recursion, so placed_ must not be resized or sorted during the walk.
void RenderSystem::Number(const SceneObject& object, uint32_t& next) {
    const uint32_t order = next++;
    auto [first, last] =
        std::equal_range(placed_.begin(), placed_.end(), &object, ByObject<Placed>{});
    for (auto it = first; it != last; ++it) {
        it->order = order;
        it->index = IndexOf(object, it->component);
    }
    for (const auto& child : object.children()) Number(*child, next);
    for (auto it = first; it != last; ++it) it->end = next;
}

void RenderSystem::Rebuild() {
    placed_.clear();
    for (const Member& m : members_)
        placed_.push_back({m.component, m.kind, &m.component->object(), kUnplaced, kUnplaced, 0});
    // Number finds an object's components by binary search, which needs this order; the second
    // sort replaces it with hierarchy order.
    std::sort(placed_.begin(), placed_.end(), ByObject<Placed>{});
    uint32_t next = 0;
    for (const auto& root : engine_.activeScene().roots()) Number(*root, next);
    // Continues the same count, so persistent objects come after everything in the active scene.
    for (const auto& root : engine_.persistentScene().roots()) Number(*root, next);
    std::sort(placed_.begin(), placed_.end(),
              [](const Placed& a, const Placed& b) { return a.Before(b); });

    Lists& l = lists_;
    l.meshes.clear();
    l.sprites.clear();
    l.shadows.clear();
    l.particles.clear();
    l.lines.clear();
    l.worldLabels.clear();
    l.canvases.clear();
    l.uiItems.clear();

    // Root canvases are those no earlier canvas contains; roots never overlap, so a canvas is
    // inside one only if it is inside the last root found. Disabled canvases inside hide.
    roots_.clear();
    hiding_.clear();
    for (const Placed& p : placed_) {
        if (p.kind != Kind::Canvas || p.order == kUnplaced) continue;
        if (!roots_.empty() && roots_.back()->Contains(p)) {
            if (!p.component->enabled()) hiding_.push_back(&p);
            continue;
        }
        // Points into placed_, which is safe to do only after the last sort; hiding_ and masks_ do
        // the same.
        roots_.push_back(&p);
        l.canvases.push_back({static_cast<Canvas*>(p.component), 0, 0});
    }
    auto hidden = [&](const Placed& p) {
        for (const Placed* h : hiding_)
            if (h->Contains(p)) return true;
        return false;
    };
    // Root canvases are passed in order, so each one's items lie side by side and a first index
    // with a count describes them. A canvas without items keeps 0 and 0.
    auto addUi = [&](size_t root, UiItem item) {
        RootCanvas& c = l.canvases[root];
        if (c.itemCount == 0) c.firstItem = l.uiItems.size();
        ++c.itemCount;
        l.uiItems.push_back(item);
    };

    // The masks around p, outermost first: placed in hierarchy order, a mask stays on the stack
    // for as long as it contains what comes next.
    masks_.clear();
    auto maskOf = [&](const Placed& p) -> const RectMask* {
        while (!masks_.empty() && !masks_.back()->Contains(p)) masks_.pop_back();
        return masks_.empty() ? nullptr : static_cast<const RectMask*>(masks_.back()->component);
    };
    // Only moves forward, since both roots_ and placed_ are in hierarchy order.
    size_t r = 0;  // the root canvas whose object's subtree is at or after p
    for (const Placed& p : placed_) {
        if (p.order == kUnplaced) break;
        while (r < roots_.size() && roots_[r]->end <= p.order) ++r;
        // Compares object numbers alone, so it holds for components on the canvas's own object
        // wherever they stand among its components.
        const bool inRoot = r < roots_.size() && roots_[r]->order <= p.order;
        const bool uiOnly = inRoot && roots_[r]->Contains(p);
        switch (p.kind) {
            case Kind::Mesh:
                if (!uiOnly) l.meshes.push_back(static_cast<MeshRenderer*>(p.component));
                break;
            case Kind::Sprite:
                if (!uiOnly) l.sprites.push_back(static_cast<SpriteRenderer*>(p.component));
                break;
            case Kind::Shadow:
                if (!uiOnly) l.shadows.push_back(static_cast<BlobShadow*>(p.component));
                break;
            case Kind::Particles:
                if (!uiOnly) l.particles.push_back(static_cast<ParticleEffect*>(p.component));
                break;
            case Kind::Line:
                if (!uiOnly) l.lines.push_back(static_cast<LineDrawing*>(p.component));
                break;
            case Kind::Label: {
                auto* label = static_cast<TextLabel*>(p.component);
                const auto* rect = p.object->GetComponent<RectTransform>();
                // Without a RectTransform a label belongs to the world. With one it is UI, and is
                // left out if no root canvas surrounds it or a disabled inner canvas hides it.
                if (!rect) {
                    if (!uiOnly) l.worldLabels.push_back(label);
                } else if (inRoot && !hidden(p)) {
                    addUi(r, {nullptr, label, rect, maskOf(p)});
                }
                break;
            }
            case Kind::Image: {
                const auto* rect = p.object->GetComponent<RectTransform>();
                if (rect && inRoot && !hidden(p))
                    addUi(r, {static_cast<Image*>(p.component), nullptr, rect, maskOf(p)});
                break;
            }
            case Kind::Mask: {
                auto* mask = static_cast<RectMask*>(p.component);
                // Looked up before this mask is pushed, otherwise it could find itself as its own
                // outer mask.
                mask->outer_ = maskOf(p);
                mask->rect_ = p.object->GetComponent<RectTransform>();
                masks_.push_back(&p);
                break;
            }
            case Kind::Canvas:
                break;
        }
    }
}

}  // namespace engine
