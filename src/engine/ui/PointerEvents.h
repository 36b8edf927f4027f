// Pointer events delivered by the UI event system to the topmost element under the pointer
// that takes pointer hits. A component receives an event by implementing its handler.
#pragma once

#include "engine/math/Math.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // pixels, origin at the bottom left of the screen
    Vector2 delta;          // movement since the previous event of this press, in pixels
    Vector2 pressPosition;  // where the press began
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
// Press and release on the same element.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
// The pointer left the element (moved off it, or was released elsewhere).
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
// Movement while pressed, delivered to the element the press began on.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
// For elements that take a press over once it travels (a scroll view under its buttons):
// OnBeginDrag comes when the press has moved more than the event system's drag threshold from
// where it began, OnEndDrag at its release. A press whose drag began this way clicks nothing.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
