#include "engine/ui/UIEventSystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
template <class H>
bool HasHandler(const SceneObject& o) {
    for (const auto& c : o.components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// The hit object, or its nearest ancestor, that handles H.
template <class H>
SceneObject* FindHandler(SceneObject* from) {
    for (SceneObject* o = from; o; o = o->parent())
        if (HasHandler<H>(*o)) return o;
    return nullptr;
}

template <class H, class F>
void Deliver(SceneObject* target, const char* what, F call) {
    if (!target) return;
    // Handlers may add or destroy components; work from a list of handles taken beforehand.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components())
        if (dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    for (const Ref<Component>& r : handlers) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        H* h = dynamic_cast<H*>(c);
        Engine::Guard(what, c, [&] { call(*h); });
    }
}
}  // namespace

void UIEventSystem::Collect(SceneObject& o, const Canvas* root, Vector2 point, int& order,
                            std::vector<Hit>& hits) const {
    if (!o.activeInHierarchy()) return;
    for (const CanvasGroup* g : o.GetComponents<CanvasGroup>())
        if (g->enabled() && !g->blocksRaycasts) return;
    if (const Canvas* c = o.GetComponent<Canvas>()) {
        if (!c->isActiveAndEnabled()) return;
        if (!root) root = c;
    }
    if (root) {
        for (const Graphic* g : o.GetComponents<Graphic>()) {
            if (!g->isActiveAndEnabled() || !g->raycastTarget()) continue;
            const RectTransform* rt = o.GetComponent<RectTransform>();
            if (rt && rt->Contains(point)) hits.push_back({&o, root->sortingOrder, order});
            break;
        }
    }
    ++order;
    for (const auto& child : o.children()) Collect(*child, root, point, order, hits);
}

std::vector<UIEventSystem::Hit> UIEventSystem::Hits(Vector2 screenPoint) const {
    std::vector<Hit> hits;
    int order = 0;
    for (Scene* scene : {&engine_.activeScene(), &engine_.persistentScene()})
        for (const auto& root : scene->roots()) Collect(*root, nullptr, screenPoint, order, hits);
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.order > b.order;
    });
    return hits;
}

SceneObject* UIEventSystem::Raycast(Vector2 screenPoint) const {
    std::vector<Hit> hits = Hits(screenPoint);
    return hits.empty() ? nullptr : hits.front().object;
}

std::vector<SceneObject*> UIEventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<SceneObject*> out;
    for (const Hit& h : Hits(screenPoint)) out.push_back(h.object);
    return out;
}

bool UIEventSystem::IsPointerOverUI() const {
    const PrimaryPointer& p = input_.primary();
    if (!p.known || !(p.held || p.mouse)) return false;
    return Raycast(p.position) != nullptr;
}

PointerEventData UIEventSystem::EventData() const {
    const PrimaryPointer& p = input_.primary();
    return {p.id, p.position, p.delta, pressPosition_, dragging_};
}

void UIEventSystem::UpdateHover(SceneObject* hit, const PointerEventData& e) {
    std::vector<Ref<SceneObject>> chain;
    for (SceneObject* o = hit; o; o = o->parent()) chain.emplace_back(o);
    auto contains = [](const std::vector<Ref<SceneObject>>& list, SceneObject* o) {
        return std::any_of(list.begin(), list.end(),
                           [o](const Ref<SceneObject>& r) { return r.get() == o; });
    };
    std::vector<Ref<SceneObject>> old = std::move(hoverChain_);
    hoverChain_ = chain;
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
        downTarget_ = FindHandler<IPointerDownHandler>(hit);
        upTarget_ = FindHandler<IPointerUpHandler>(hit);
        clickTarget_ = FindHandler<IPointerClickHandler>(hit);
        dragTarget_ = FindHandler<IDragHandler>(hit);
        beginDragTarget_ = FindHandler<IBeginDragHandler>(hit);
        dragBegan_ = false;
        PointerEventData e = EventData();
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
        if (dragBegan_)
            Deliver<IEndDragHandler>(beginDragTarget_.get(), "OnEndDrag",
                                     [&](IEndDragHandler& h) { h.OnEndDrag(EventData()); });
        return;
    }

    SceneObject* hit = Raycast(p.position);
    if (p.delta.sqrMagnitude() > 0) dragging_ = true;
    PointerEventData e = EventData();
    UpdateHover(hit, e);
    if (!dragBegan_ && beginDragTarget_ &&
        (p.position - pressPosition_).sqrMagnitude() > dragThreshold * dragThreshold) {
        dragBegan_ = true;
        Deliver<IBeginDragHandler>(beginDragTarget_.get(), "OnBeginDrag",
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    if (p.delta.sqrMagnitude() > 0)
        Deliver<IDragHandler>(dragTarget_.get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(e); });
    if (!p.released) return;

    pressing_ = dragging_ = false;
    Deliver<IPointerUpHandler>(upTarget_.get(), "OnPointerUp",
                               [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    if (dragBegan_)
        Deliver<IEndDragHandler>(beginDragTarget_.get(), "OnEndDrag",
                                 [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    // Handlers may have moved things: look again at what is under the pointer now.
    SceneObject* clickTarget = clickTarget_.get();
    if (!p.canceled && !dragBegan_ && clickTarget &&
        FindHandler<IPointerClickHandler>(Raycast(p.position)) == clickTarget)
        Deliver<IPointerClickHandler>(clickTarget, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (!p.mouse) UpdateHover(nullptr, e);
}

}  // namespace engine
