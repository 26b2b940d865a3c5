// Pointer events for the controls: hit-testing, press, release, click, hover and drags.
//
// Every frame the system replays the frame's pointer events (input::pointerEvents, from the window
// or injected) against the controls as they stand: topmost first over the canvases in drawing
// order, honouring masks, fade groups that block taps and each graphic's raycastTarget. A press
// goes to the nearest object at or above the hit that handles presses; a release over the same
// object clicks it. Moving farther than the drag threshold from the press starts a drag of the
// nearest object that handles drags; when that is not the pressed object (a tile inside a scroll
// view) the press is let go and the click cancelled. The same happens headless.
#pragma once
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

namespace sw {
class SceneObject;
}

namespace sw::ui {

// Design pixels the pointer must travel from the press before a drag begins (default 10).
void setDragThreshold(float pixels);
float dragThreshold();

// Hands one pointer event to the controls now (the system does this for the frame's events).
void processPointer(int phase, Vec2 screen);
// The pointer's current press, for tests and tools.
const PointerEventData& pointerState();
bool pointerIsDown();

// Adds the user-interface systems to the frame loop: the event system, the canvases' draw source
// and the placement of sprites under canvases. Idempotent; the ui module does it at start.
void install();
void uninstall();
// Forgets the press in progress (engine reset).
void resetEvents();

}  // namespace sw::ui
