// Keyboard and pointer state of the current frame, fed by the window's events or by injection.
//
// Screen coordinates are design pixels of the 720 x 1280 portrait canvas after letterboxing, as in
// render/DrawList.h: (0, 0) is the canvas' bottom-left corner, x to the right, y upwards. Mouse and
// touch are one pointer (the first finger down owns it until it lifts).
//
// Events queue up as they arrive and become this frame's state when the input system polls, at the
// start of the frame (engine::frame -> System::pollInput). A key pressed and released between two
// frames reads as both pressed and released in the next frame and not held.
#pragma once
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Keys.h"

namespace sw::input {

constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Move;
    Vec2 position;  // design pixels, origin bottom left, y up
};

// ---- this frame -------------------------------------------------------------------------------
// Went down in this frame.
bool keyDown(Key k);
// Was released in this frame.
bool keyUp(Key k);
// Held at the end of this frame's events.
bool key(Key k);
bool anyKeyDown();
// The device's back key (Escape on the desktop, the phone's back key) released in this frame.
bool backKeyUp();

// A button or finger is down.
bool pointerHeld();
// The pointer went down / up in this frame.
bool pointerPressed();
bool pointerReleased();
// Last known position (design pixels); stays where the pointer was last seen.
Vec2 pointerPosition();
// This frame's pointer events in arrival order (the user-interface event system replays them).
const std::vector<PointerEvent>& pointerEvents();

// ---- feeding ----------------------------------------------------------------------------------
// Queue a pointer event (bots, scripts, tests and the window all come through here). A Down while
// the pointer is already down, or a Move/Up while it is up, is ignored when the frame applies it
// (except a Move, which still updates the hover position of a mouse).
void injectPointer(PointerPhase phase, Vec2 screenPos);
// Queue a key going down or up. Repeats of a held key are ignored.
void injectKey(Key k, bool down);
// Lets go of every held key and the pointer (the window lost the focus).
void releaseAll();

// Every event as a frame's update applies it: a key that went down or up, a pointer event that
// took effect (repeats, releases of keys not held and pointer events out of turn are left out).
// One listener at a time (the recorder); an empty function removes it.
struct AppliedEvent {
    bool isKey = true;
    Key key = Key::Space;
    bool down = false;
    PointerEvent pointer;
};
void setEventListener(std::function<void(const AppliedEvent&)> listener);

// Applies the queued events as this frame's state; the input system calls it once per frame.
void update();
// Hides this frame's presses, releases and pointer events from everything that reads them later
// in the frame (a full-screen advert takes the input). Held keys and the pointer stay held.
void swallowFrame();
// Forgets every queued event and all state (tests, engine reset).
void reset();
// Adds the input system to the frame loop if it is not there yet (the game module does it at
// start; tests that run engine frames call it).
void installSystem();
// Makes the module "input" known (it installs the system and follows the window's events), after
// drawing. Called by the binary at start and by the tests; a second call does nothing.
void registerAll();

}  // namespace sw::input
