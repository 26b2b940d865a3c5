// Keyboard (and gamepad) focus over the controls: Tab and the arrow keys (a pad's D-pad and stick)
// move it, Enter and Space (a pad's A) press the focused control as a tap would.
//
// Only controls a player could tap right now take the focus: interactable, on screen and not
// covered at their centre (an open dialog's backdrop covers the screen behind it, so the focus
// stays inside the dialog). Nothing is focused until a move asks for it; a pointer press hides
// the focus again. The focused control is outlined by a pulsing ring drawn above every canvas.
#pragma once
#include "platform/render/DrawList.h"

namespace sw::ui {

class Selectable;

enum class FocusMove {
    Next,      // reading order: top row first, left to right; wraps around
    Previous,  // the other way round
    Left,
    Right,
    Up,
    Down,
};

// Moves the focus; with nothing focused (or the focused control gone or covered) any move takes
// the first control in reading order. False when no control can take the focus, or when there is
// none in that direction (the focus then stays).
bool moveFocus(FocusMove move);
// Presses the focused control (a button clicks, a toggle flips). False when nothing usable is
// focused.
bool pressFocused();
// The focused control while it can still take the focus, else none.
Selectable* focused();
void setFocus(Selectable* control);
void clearFocus();

// The screen rectangle the focus ring outlines (design pixels), false when nothing is focused.
bool focusRect(render::Rect& out);

// Whether the focus system pressed a control with this frame's Enter, Space or PadA; the buttons
// that answer those keys themselves leave the keystroke to it then.
bool focusTookKeyPress();

// Adds the focus keys to the frame loop and the ring to the drawing (the ui module does it).
void installFocus();
void uninstallFocus();

}  // namespace sw::ui
