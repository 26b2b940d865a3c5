// The window's events as input: keys, mouse and touch from SDL, mapped into design pixels through
// the window's letterbox (render/Viewport.h). SDL types stay inside src/platform.
#pragma once

union SDL_Event;

namespace sw::input {

// Feeds one event of the window's event pump; events that are not input are ignored. Returns
// whether the event was used. Keys: Escape and the phone's back key (AC Back) are Key::Escape,
// the keypad Enter is Key::Enter. Mouse events that SDL makes up from touches are skipped (the
// finger events carry them). Losing the keyboard focus releases every key and the pointer.
// Game controllers: A is Key::PadA, B and Back are Key::Escape (the back key), the D-pad and the
// left stick are Key::PadUp/PadDown/PadLeft/PadRight; a pad removed lets its keys go.
// The input module adds it to the window's event handlers when the game starts.
bool handleSdlEvent(const SDL_Event& event);

}  // namespace sw::input
