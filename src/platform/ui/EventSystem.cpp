/*
 * Turns raw pointer events into handler calls on scene objects. processPointer builds a fresh
 * frame, finds the object under the point and drives the hover update and the press, move or
 * release, which share one State. Handlers are found by casting components, climbing from the hit
 * towards the root. The press fixes which object is pressed and which may be dragged; later events
 * work on those two until the release clears them.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiFrame.h"

namespace sw::ui {
namespace {

struct State {
    bool down = false;
    PointerEventData data;
    Vec2 last;
    std::vector<ObjRef> hover;  // the hovered object and its ancestors
    float threshold = 10.0f;
};

State& st() {
    static State s;
    return s;
}

template <class I>
bool handles(const SceneObject& o) {
    // A component that is not live does not count, so handlerOf goes on to the parent.
    for (auto& c : o.components())
        if (c->isLive() && dynamic_cast<I*>(c.get())) return true;
    return false;
}

// The nearest object at or above `o` with a live component implementing I.
template <class I>
SceneObject* handlerOf(SceneObject* o) {
    for (; o; o = o->parent())
        if (handles<I>(*o)) return o;
    return nullptr;
}

// Every live component of the object implementing I, in component order; safe against
// listeners that remove objects or components.
template <class I, class F>
void execute(const ObjRef& target, F&& fn) {
    SceneObject* o = target.get();
    if (!o) return;
    std::vector<Ref<Component>> list;
    for (auto& c : o->components())
        if (dynamic_cast<I*>(c.get())) list.emplace_back(c.get());
    // Liveness is tested just before each call, so a component that an earlier handler switched
    // off is skipped.
    for (auto& r : list)
        if (Component* c = r.get(); c && c->isLive())
            if (auto* i = dynamic_cast<I*>(c)) fn(*i);
}

// Compares the chain from the hit up to the root with the previous one, so moving between two
// children of a panel sends the panel neither exit nor enter. Exits run from the innermost object
// outwards, enters from the root inwards.
void updateHover(State& s, SceneObject* hit) {
    std::vector<ObjRef> now;
    for (SceneObject* o = hit; o; o = o->parent()) now.push_back(o->ref());
    auto contains = [](const std::vector<ObjRef>& v, const ObjRef& r) { return std::find(v.begin(), v.end(), r) != v.end(); };
    for (auto& r : s.hover)
        if (!contains(now, r)) execute<IPointerExitHandler>(r, [&](IPointerExitHandler& h) { h.onPointerExit(s.data); });
    auto old = s.hover;
    s.hover = now;
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (!contains(old, *it)) execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.onPointerEnter(s.data); });
}

void press(State& s, SceneObject* hit) {
    s.down = true;
    PointerEventData& d = s.data;
    d.pressPosition = d.position;
    d.pressTime = Time::unscaledTime();
    d.eligibleForClick = true;
    d.dragging = false;
    SceneObject* downer = handlerOf<IPointerDownHandler>(hit);
    // Without a down handler the nearest click handler counts as pressed, so an object that only
    // handles clicks can still be clicked.
    d.pressed = ObjRef(downer ? downer : handlerOf<IPointerClickHandler>(hit));
    d.dragged = ObjRef(handlerOf<IDragHandler>(hit));
    if (downer) execute<IPointerDownHandler>(d.pressed, [&](IPointerDownHandler& h) { h.onPointerDown(d); });
    execute<IInitializePotentialDragHandler>(d.dragged, [&](IInitializePotentialDragHandler& h) { h.onInitializePotentialDrag(d); });
}

void move(State& s) {
    PointerEventData& d = s.data;
    if (!s.down) return;
    // Measured from the press, not from the last event, so small steps add up: with a threshold of
    // 10, straight steps of 4 begin the drag on the third, at 12.
    if (!d.dragging && d.dragged && (d.position - d.pressPosition).length() >= s.threshold) {
        d.dragging = true;
        execute<IBeginDragHandler>(d.dragged, [&](IBeginDragHandler& h) { h.onBeginDrag(d); });
        // When both are the same object the press goes on, and a release over it still clicks
        // after the drag.
        if (d.pressed && !(d.pressed == d.dragged)) {
            // A drag of something else (the scroll view around a tile): the tile lets go.
            execute<IPointerUpHandler>(d.pressed, [&](IPointerUpHandler& h) { h.onPointerUp(d); });
            d.eligibleForClick = false;
            d.pressed = nullptr;
        }
    }
    if (d.dragging) execute<IDragHandler>(d.dragged, [&](IDragHandler& h) { h.onDrag(d); });
}

void release(State& s, SceneObject* hit) {
    PointerEventData& d = s.data;
    if (!s.down) return;
    s.down = false;
    ObjRef pressed = d.pressed;
    execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.onPointerUp(d); });
    // Searched from the release point: the nearest click handler there must be the pressed object
    // itself. If a child took the press with a down handler and its parent handles the click, the
    // two differ and no click is sent. The test of pressed below keeps a press on nothing,
    // released over nothing, from matching null with null.
    SceneObject* clicker = handlerOf<IPointerClickHandler>(hit);
    if (d.eligibleForClick && pressed && clicker == pressed.get())
        execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.onPointerClick(d); });
    if (d.dragging) execute<IEndDragHandler>(d.dragged, [&](IEndDragHandler& h) { h.onEndDrag(d); });
    d.pressed = nullptr;
    d.dragged = nullptr;
    d.dragging = false;
    d.eligibleForClick = false;
}

}  // namespace

void setDragThreshold(float pixels) { st().threshold = std::max(0.0f, pixels); }
float dragThreshold() { return st().threshold; }
const PointerEventData& pointerState() { return st().data; }
bool pointerIsDown() { return st().down; }

void processPointer(int phase, Vec2 screen) {
    State& s = st();
    // Kept between events for its storage; only the hit is used after the raycast.
    static UiFrame frame;
    buildFrame(frame);
    SceneObject* hit = raycast(frame, screen);
    s.data.delta = screen - s.last;
    s.last = screen;
    s.data.position = screen;
    s.data.hit = ObjRef(hit);
    switch (input::PointerPhase(phase)) {
        case input::PointerPhase::Down:
            if (s.down) release(s, hit);  // a lost release: finish the old press first
            updateHover(s, hit);
            // The jump from the previous event's position is not movement of this press.
            s.data.delta = {};
            press(s, hit);
            break;
        case input::PointerPhase::Move:
            updateHover(s, hit);
            move(s);
            break;
        case input::PointerPhase::Up:
            // A release away from the last move carries a last bit of drag.
            if (s.data.delta != Vec2{}) move(s);
            release(s, hit);
            // A finger that lifts is over nothing.
            updateHover(s, nullptr);
            break;
    }
}

void resetEvents() {
    State& s = st();
    // The threshold is a setting, not part of a press, so it outlives the reset. No up, exit or
    // end-drag handler is called here.
    float threshold = s.threshold;
    s = State{};
    s.threshold = threshold;
}

}  // namespace sw::ui
