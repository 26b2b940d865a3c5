// The focused control: moving between the controls on screen and pressing one without a pointer
// (a gamepad's D-pad, stick and A button, the arrow keys, Tab and Enter).
//
// Focusable are the buttons and toggles a player could tap right now: interactable, visible (their
// look graphic not fully transparent, no fade group hiding them) and not covered at their centre.
// Nothing has the focus until a direction is pressed, and a pointer press takes it away again, so
// mouse and touch players never see it. The focus ring is drawn over everything.
//
// The focus navigator (part of the ui module, right after the pointer events) reads this frame's
// keys: Up/Down/Left/Right and PadUp/PadDown/PadLeft/PadRight move, Tab goes to the next control in
// reading order, Enter and PadA press the focused control. While a control has the focus, those
// confirm keys are its alone: a button that lists them among its keys does not click as well.
#pragma once
#include <vector>

#include "platform/input/Keys.h"

namespace sw {
class SceneObject;
}

namespace sw::ui {

enum class FocusMove { Up, Down, Left, Right, Next, Previous };

// The focused control while it is still focusable, else none.
SceneObject* focused();
// Gives the focus to a control (none clears it); false when it is not focusable now.
bool setFocus(SceneObject* control);
void clearFocus();
// Moves to the nearest focusable control in that direction on screen (Next/Previous: reading
// order, top to bottom then left to right, wrapping). With no focus yet it takes the first
// control in reading order (the last for Up and Previous). Returns whether the focus changed.
bool moveFocus(FocusMove move);
// Presses the focused control as a tap would (a button clicks, a toggle flips); false with no focus.
bool pressFocused();
// Every focusable control now, in reading order.
std::vector<SceneObject*> focusableControls();
// Whether this key, this frame, belongs to the focused control (a confirm key while one has it).
bool focusTakesKey(input::Key k);

// The navigator in the frame loop and the ring's draw source (the ui module's install does it).
void installFocus();
void uninstallFocus();

}  // namespace sw::ui
