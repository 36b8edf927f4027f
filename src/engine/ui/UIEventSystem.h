// The UI event system: turns the primary pointer into pointer events on UI elements.
//
// It runs in the engine's BeginFrame, after the input system has built the frame (it asks the
// input system to do so first, so the order the two systems were added in does not matter), and
// before physics and OnUpdate: handlers see the same frame's input that OnUpdate reads.
//
// Hits: an element takes a pointer hit when its object is active, has a RectTransform that
// contains the point and an enabled Graphic (Image, TextLabel) with raycastTarget on, sits under
// a canvas with every canvas on its path enabled, no enabled CanvasGroup on its path has
// blocksRaycasts off, and every enabled RectMask on its object or above contains the point (what
// a mask hides takes no hits: the hit goes to what lies under it). The topmost hit wins: higher
// root canvas sortingOrder first, then later in the hierarchy (depth first, children above their
// parent, later siblings above earlier ones).
//
// Targets: graphics join the system while they are enabled on an active object (and those
// already enabled when the system is made join at once). The objects of those with a
// RectTransform under a canvas are kept in hierarchy order with the masks on their paths, sorted
// again only after a graphic joined or left or the hierarchy changed (Engine::hierarchyVersion,
// which adding or destroying any component changes too); a ray tests those alone, so a frame
// with the pointer down costs a few tests and allocates nothing.
//
// Delivery: each event goes to the handler components (see PointerEvents.h) on the hit object
// or, failing that, on its nearest ancestor that has a handler of that kind, so a press on a
// button's label reaches the button.
//   press      down to the pressed element's down handler
//   movement   drag, every frame the pointer moves while pressed, to the element the press began on
//   travel     begin drag, once, when the press has moved more than dragThreshold pixels from
//              where it began, to the begin-drag handler the press found (a scroll view)
//   release    up to the pressed element (and end drag after a begin drag); then click, when the
//              release is over an element whose click handler is the one the press found and no
//              drag began (a cancelled touch gives no click)
//   hover      enter and exit to each object of the hierarchy under the pointer that the pointer
//              comes onto or leaves (exits deepest first, enters outermost first); a finger
//              leaving the screen exits everything, a desktop mouse keeps hovering
// Handlers run guarded: an exception is logged and the other handlers still run.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/input/InputState.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;
class RectMask;
class RectTransform;

class UIEventSystem : public System {
public:
    UIEventSystem(Engine& engine, InputState& input);

    // How far (pixels) a press travels before a begin-drag handler takes it over.
    float dragThreshold = 10;

    void BeginFrame() override;

    // The topmost element under a screen point that takes pointer hits, or nullptr.
    SceneObject* Raycast(Vector2 screenPoint) const;
    // Every element under the point that takes hits, topmost first.
    std::vector<SceneObject*> RaycastAll(Vector2 screenPoint) const;
    // Whether the primary pointer (pressed, or a hovering mouse) is over an element that takes
    // hits.
    bool IsPointerOverUI() const;

    // The element the current press began on (nullptr when nothing is pressed).
    SceneObject* pressedObject() const { return pressing_ ? pressHit_.get() : nullptr; }

private:
    friend class Graphic;
    // An object that may take hits: it has a joined graphic and a RectTransform, under a canvas.
    struct Target {
        SceneObject* object;
        const RectTransform* rect;
        uint32_t firstKey, keyLength;   // its path from the scene root in keys_
        uint32_t firstMask, maskCount;  // the masks on its object and above in masks_
    };
    // A mask on a target's path, enabled or not (that is read at each ray), and the
    // RectTransform on the mask's object (none: the mask hides everything below it).
    struct PathMask {
        const RectMask* mask;
        const RectTransform* rect;
    };
    void Join(Graphic& g);
    void Leave(Graphic& g);
    // Sorts the targets again when a graphic joined or left or the hierarchy changed.
    const std::vector<Target>& SortedTargets() const;
    void SortTargets() const;
    // Whether the target takes a hit at the point; if so, the sortingOrder of its root canvas.
    bool Takes(const Target& t, Vector2 point, int& sortingOrder) const;
    void UpdateHover(SceneObject* hit, const PointerEventData& e);
    PointerEventData EventData() const;

    Engine& engine_;
    InputState& input_;
    bool pressing_ = false;
    bool dragging_ = false;
    Vector2 pressPosition_;
    Ref<SceneObject> pressHit_;
    Ref<SceneObject> downTarget_, upTarget_, clickTarget_, dragTarget_, beginDragTarget_;
    bool dragBegan_ = false;
    std::vector<Ref<SceneObject>> hoverChain_;          // the hovered object, then its ancestors
    std::vector<Ref<SceneObject>> previousHoverChain_;  // the last frame's, while updating

    std::vector<Graphic*> graphics_;  // joined, in no order
    mutable std::vector<Target> targets_;
    mutable std::vector<uint32_t> keys_;  // the targets' paths: scene, then sibling indices
    mutable std::vector<PathMask> masks_;
    mutable bool stale_ = true;
    mutable uint64_t sortedVersion_ = 0;
};

}  // namespace engine
