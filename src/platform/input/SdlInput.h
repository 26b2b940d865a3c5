// The window's events as input: keys, mouse and touch from SDL, mapped into design pixels.
// Only the window backend includes this; SDL types stay inside src/platform.
#pragma once

union SDL_Event;

namespace sw::input {

// Where the game's picture sits in the window, in the units of SDL's mouse coordinates (window
// points; with a logical renderer size these are the logical units). Touch positions come
// normalised over the whole window and are scaled by the window size first.
struct Letterbox {
    float windowWidth = 720, windowHeight = 1280;
    float viewX = 0, viewY = 0, viewWidth = 720, viewHeight = 1280;
};
void setLetterbox(const Letterbox& box);
const Letterbox& letterbox();

// Feeds one event from the window's event pump; events that are not input are ignored. Returns
// whether the event was used. Keys: Escape and the phone's back key (AC Back) are Key::Escape,
// the keypad Enter is Key::Enter. Mouse events that SDL makes up from touches are skipped (the
// finger events carry them). Losing the keyboard focus releases every key and the pointer.
bool handleSdlEvent(const SDL_Event& event);

}  // namespace sw::input
