/*
 * Keeps the joined graphics as targets in hierarchy order, tests them against a point and turns
 * the primary pointer's state into events. BeginFrame drives it: it advances the input, raycasts,
 * looks up the handlers when a press begins and holds them as Refs until the press ends, so one
 * destroyed meanwhile is passed over. Raycasts go through SortedTargets, which rebuilds targets_,
 * keys_ and masks_ together; a target holds offsets into the other two, so the three are valid
 * only as a set.
 */
#include "engine/ui/UIEventSystem.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "engine/core/SlotList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// A disabled or inactive handler doesn't count, so FindHandler walks past it to an ancestor that
// can respond.
template <class H>
bool HasHandler(const SceneObject& o) {
    for (const auto& c : o.components())
        if (ComponentCast<H>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// The hit object, or its nearest ancestor, that handles H.
template <class H>
SceneObject* FindHandler(SceneObject* from) {
    for (SceneObject* o = from; o; o = o->parent())
        if (HasHandler<H>(*o)) return o;
    return nullptr;
}

// Calls every H on the target that is still enabled when its turn comes: an earlier handler may
// have disabled or destroyed a later one, so this is checked right before each call and not while
// collecting.
template <class H, class F>
void Deliver(SceneObject* target, const char* what, F call) {
    if (!target) return;
    // Handlers may add or destroy components; work from handles taken beforehand. They fit on
    // the stack for any usual object, so a drag delivered every frame allocates nothing.
    constexpr size_t kOnStack = 8;
    std::array<Ref<Component>, kOnStack> first;
    std::vector<Ref<Component>> more;
    size_t count = 0;
    for (const auto& c : target->components()) {
        if (!ComponentCast<H>(c.get())) continue;
        if (count < kOnStack)
            first[count++] = Ref<Component>(c.get());
        else
            more.emplace_back(c.get());
    }
    auto deliver = [&](const Ref<Component>& r) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) return;
        H* h = ComponentCast<H>(c);
        Engine::Guard(what, c, [&] { call(*h); });
    };
    for (size_t i = 0; i < count; ++i) deliver(first[i]);
    for (const Ref<Component>& r : more) deliver(r);
}
}  // namespace

UIEventSystem::UIEventSystem(Engine& engine, InputState& input) : engine_(engine), input_(input) {
    for (Graphic* g : engine.ComponentsOfType<Graphic>())
        if (g->isActiveAndEnabled()) Join(*g);
}

void UIEventSystem::Join(Graphic& g) {
    if (JoinSlotList(graphics_, g, &Graphic::pointerSlot_)) stale_ = true;
}

void UIEventSystem::Leave(Graphic& g) {
    if (LeaveSlotList(graphics_, g, &Graphic::pointerSlot_)) stale_ = true;
}

// The reference is to a cache that the next sort clears, so it must not be kept across a change to
// the hierarchy or to the joined graphics.
const std::vector<UIEventSystem::Target>& UIEventSystem::SortedTargets() const {
    if (stale_ || sortedVersion_ != engine_.hierarchyVersion()) {
        SortTargets();
        stale_ = false;
        sortedVersion_ = engine_.hierarchyVersion();
    }
    return targets_;
}

void UIEventSystem::SortTargets() const {
    targets_.clear();
    keys_.clear();
    masks_.clear();
    for (Graphic* g : graphics_) {
        SceneObject& o = g->object();
        const auto* rect = o.GetComponent<RectTransform>();
        if (!rect || !o.GetComponentInParent<Canvas>()) continue;
        // The path from the scene root: the scene (the active one first), then sibling indices;
        // and the masks along it.
        const auto first = static_cast<uint32_t>(keys_.size());
        const auto firstMask = static_cast<uint32_t>(masks_.size());
        for (const SceneObject* a = &o; a; a = a->parent()) {
            keys_.push_back(static_cast<uint32_t>(a->transform().GetSiblingIndex()));
            for (const auto& c : a->components())
                if (const RectMask* m = ComponentCast<RectMask>(c.get()))
                    masks_.push_back({m, a->GetComponent<RectTransform>()});
        }
        keys_.push_back(o.scene() == &engine_.persistentScene() ? 1 : 0);
        // Keys were pushed from the object up, with the scene last. The third child (index 2) of
        // root 5 in an ordinary scene pushes 2, 5, 0, which becomes 0, 5, 2 and compares from the
        // root down.
        std::reverse(keys_.begin() + first, keys_.end());
        // Offsets and not pointers, since keys_ and masks_ may reallocate while later targets are
        // added.
        targets_.push_back({&o, rect, first, static_cast<uint32_t>(keys_.size()) - first, firstMask,
                            static_cast<uint32_t>(masks_.size()) - firstMask});
    }
    // Hierarchy order is the order of the paths; an object with two graphics is one target.
    auto path = [this](const Target& t) {
        return std::span<const uint32_t>(keys_.data() + t.firstKey, t.keyLength);
    };
    // A parent's path is a prefix of its child's and so sorts before it: {0, 5}, then {0, 5, 2},
    // then {0, 6}.
    std::sort(targets_.begin(), targets_.end(), [&](const Target& a, const Target& b) {
        const auto pa = path(a), pb = path(b);
        return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end());
    });
    // Two graphics on one object have equal paths, so sorting has put them side by side, as
    // std::unique needs.
    targets_.erase(
        std::unique(targets_.begin(), targets_.end(),
                    [](const Target& a, const Target& b) { return a.object == b.object; }),
        targets_.end());
}

bool UIEventSystem::Takes(const Target& t, Vector2 point, int& sortingOrder) const {
    if (!t.object->activeInHierarchy()) return false;
    bool raycastTarget = false;
    for (const auto& c : t.object->components())
        if (const Graphic* g = ComponentCast<Graphic>(c.get());
            g && g->isActiveAndEnabled() && g->raycastTarget()) {
            raycastTarget = true;
            break;
        }
    if (!raycastTarget) return false;
    // Every canvas on the way up enabled, no group blocking; the outermost canvas is the root.
    // Checked before the rectangle: closed panels are many, and their layout costs more.
    const Canvas* root = nullptr;
    // The object is active in the hierarchy, so its ancestors are too, and for a group the enabled
    // flag alone is enough. The walk goes on past the first canvas, because one disabled further
    // up still refuses the hit.
    for (const SceneObject* o = t.object; o; o = o->parent()) {
        for (const auto& c : o->components())
            if (const CanvasGroup* g = ComponentCast<CanvasGroup>(c.get());
                g && g->enabled() && !g->blocksRaycasts)
                return false;
        if (const Canvas* c = o->GetComponent<Canvas>()) {
            if (!c->isActiveAndEnabled()) return false;
            root = c;
        }
    }
    if (!root || !t.rect->Contains(point)) return false;
    // Outside a mask it is not drawn, so not there.
    for (uint32_t i = t.firstMask; i < t.firstMask + t.maskCount; ++i)
        if (const PathMask& m = masks_[i];
            m.mask->isActiveAndEnabled() && !(m.rect && m.rect->Contains(point)))
            return false;
    sortingOrder = root->sortingOrder;
    return true;
}

SceneObject* UIEventSystem::Raycast(Vector2 screenPoint) const {
    SceneObject* top = nullptr;
    // Compared only once top is set, so a first hit with a negative order still counts. Hits with
    // orders 0, 5, 5, 0 in hierarchy order return the third.
    int topOrder = 0;
    // In hierarchy order, so among equal sorting orders the last hit is on top.
    for (const Target& t : SortedTargets())
        if (int order = 0; Takes(t, screenPoint, order) && (!top || order >= topOrder)) {
            top = t.object;
            topOrder = order;
        }
    return top;
}

std::vector<SceneObject*> UIEventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<std::pair<SceneObject*, int>> hits;
    const std::vector<Target>& targets = SortedTargets();
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (int order = 0; Takes(*it, screenPoint, order)) hits.emplace_back(it->object, order);
    // Hits were gathered from the end of the hierarchy order, and a stable sort keeps that among
    // equal orders, so the first element is the one Raycast returns.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<SceneObject*> out;
    for (const auto& h : hits) out.push_back(h.first);
    return out;
}

bool UIEventSystem::IsPointerOverUI() const {
    const PrimaryPointer& p = input_.primary();
    if (!p.known || !(p.held || p.mouse)) return false;
    return Raycast(p.position) != nullptr;
}

PointerEventData UIEventSystem::EventData() const {
    const PrimaryPointer& p = input_.primary();
    // dragging_ means the pointer has moved at all during the press; passing the drag threshold is
    // tracked apart, in dragBegan_.
    return {p.id, p.position, p.delta, pressPosition_, dragging_};
}

void UIEventSystem::UpdateHover(SceneObject* hit, const PointerEventData& e) {
    // The new chain is built in the kept spare list and the two lists swap places, so once both
    // have grown to the hierarchy's depth a frame allocates nothing.
    std::vector<Ref<SceneObject>>& old = previousHoverChain_;
    // old names the member itself, so after the swap it holds the last frame's chain, and
    // hoverChain_ is the emptied list, ready to fill.
    old.clear();
    std::swap(old, hoverChain_);
    std::vector<Ref<SceneObject>>& chain = hoverChain_;
    for (SceneObject* o = hit; o; o = o->parent()) chain.emplace_back(o);
    auto contains = [](const std::vector<Ref<SceneObject>>& list, SceneObject* o) {
        return std::any_of(list.begin(), list.end(),
                           [o](const Ref<SceneObject>& r) { return r.get() == o; });
    };
    // Moving from button A to its sibling B under panel P turns the chain A, P into B, P: A gets
    // an exit, B an enter, and P neither.
    for (const Ref<SceneObject>& r : old)
        if (SceneObject* o = r.get(); o && !contains(chain, o))
            Deliver<IPointerExitHandler>(o, "OnPointerExit",
                                         [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (SceneObject* o = it->get(); o && !contains(old, o))
            Deliver<IPointerEnterHandler>(o, "OnPointerEnter",
                                          [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void UIEventSystem::BeginFrame() {
    input_.Advance();
    const PrimaryPointer& p = input_.primary();

    if (p.pressed) {
        pressing_ = true;
        dragging_ = false;
        pressPosition_ = p.position;
        SceneObject* hit = Raycast(p.position);
        pressHit_ = hit;
        // Each kind of event finds its own handler, so a press on a button in a list can give the
        // click to the button and the begin drag to the scroll view. The choice holds for the
        // whole press, wherever the pointer goes.
        downTarget_ = FindHandler<IPointerDownHandler>(hit);
        upTarget_ = FindHandler<IPointerUpHandler>(hit);
        clickTarget_ = FindHandler<IPointerClickHandler>(hit);
        dragTarget_ = FindHandler<IDragHandler>(hit);
        beginDragTarget_ = FindHandler<IBeginDragHandler>(hit);
        dragBegan_ = false;
        PointerEventData e = EventData();
        // Movement up to the press is not part of it, so the enter, exit and down events report
        // none.
        e.delta = Vector2::zero();
        UpdateHover(hit, e);
        Deliver<IPointerDownHandler>(downTarget_.get(), "OnPointerDown",
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        return;
    }

    if (!pressing_) {
        if (p.known && p.mouse) UpdateHover(Raycast(p.position), EventData());
        return;
    }
    if (!p.held && !p.released) {  // the press went away without a release frame
        pressing_ = dragging_ = false;
        // Keeps begin and end paired: a ScrollView that never got its end drag would stay in its
        // dragging state and not glide or settle.
        if (dragBegan_)
            Deliver<IEndDragHandler>(beginDragTarget_.get(), "OnEndDrag",
                                     [&](IEndDragHandler& h) { h.OnEndDrag(EventData()); });
        return;
    }

    SceneObject* hit = Raycast(p.position);
    if (p.delta.sqrMagnitude() > 0) dragging_ = true;
    PointerEventData e = EventData();
    UpdateHover(hit, e);
    // Measured straight from the press point, not along the path, and compared as squares. With a
    // threshold of 10, an offset of (6, 8) gives 100, which is not more than 100, so the drag
    // waits for further travel.
    if (!dragBegan_ && beginDragTarget_ &&
        (p.position - pressPosition_).sqrMagnitude() > dragThreshold * dragThreshold) {
        dragBegan_ = true;
        Deliver<IBeginDragHandler>(beginDragTarget_.get(), "OnBeginDrag",
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    // Sent after the begin drag, because ScrollView ignores drags until it has had one; this way
    // the frame that crosses the threshold already scrolls.
    if (p.delta.sqrMagnitude() > 0)
        Deliver<IDragHandler>(dragTarget_.get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(e); });
    if (!p.released) return;

    // Cleared before the handlers run, so pressedObject() already gives nullptr in them, while e
    // was filled earlier and still carries the dragging state.
    pressing_ = dragging_ = false;
    Deliver<IPointerUpHandler>(upTarget_.get(), "OnPointerUp",
                               [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    if (dragBegan_)
        Deliver<IEndDragHandler>(beginDragTarget_.get(), "OnEndDrag",
                                 [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    // Handlers may have moved things: look again at what is under the pointer now.
    SceneObject* clickTarget = clickTarget_.get();
    // The release need not hit the object that was pressed, only one that leads to the same click
    // handler: pressing a button's label and releasing on its background still clicks.
    if (!p.canceled && !dragBegan_ && clickTarget &&
        FindHandler<IPointerClickHandler>(Raycast(p.position)) == clickTarget)
        Deliver<IPointerClickHandler>(clickTarget, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (!p.mouse) UpdateHover(nullptr, e);
}

}  // namespace engine
