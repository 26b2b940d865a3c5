// Pointer events of the user-interface controls and the interfaces that receive them.
//
// The event system hit-tests a press against the drawn controls (topmost first) and hands each
// event to the nearest object at or above the hit that has a component implementing the event's
// interface; every such component of that object receives it (a scroll view and a paged scroller
// on one object both hear the drags).
#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Handle.h"

namespace sw::ui {

struct PointerEventData {
    Vec2 position;        // screen space (design pixels, origin bottom left, y up)
    Vec2 delta;           // since the previous event of this press
    Vec2 pressPosition;   // where the press began
    double pressTime = 0; // unscaled seconds
    ObjRef pressed;       // the object that took the press (down/up/click), or none
    ObjRef dragged;       // the object that takes the drag, or none
    ObjRef hit;           // what the pointer is over now, or none
    bool dragging = false;
    // Still a click if released over the pressed object; a drag that begins elsewhere than on
    // the pressed object cancels it.
    bool eligibleForClick = false;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void onPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void onPointerExit(const PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void onPointerClick(const PointerEventData& e) = 0;
};
// At the press, before any drag: a scroll view stops gliding here.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void onInitializePotentialDrag(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void onBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void onDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void onEndDrag(const PointerEventData& e) = 0;
};

}  // namespace sw::ui
