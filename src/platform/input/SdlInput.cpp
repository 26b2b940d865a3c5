/*
 * Translates SDL events into injectKey, injectPointer and releaseAll calls, so they take effect
 * when input::update next runs. Keys and pad buttons go through mapping functions, positions
 * through the conversions in render. Between events it remembers which finger owns the pointer and
 * which stick directions are pressed. That memory has to be cleared together with the input state
 * it mirrors, as on focus loss.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/render/Viewport.h"

namespace sw::input {
namespace {

// The finger that owns the pointer; -1 when none.
SDL_FingerID g_finger = -1;
// This flag decides ownership, not the id: g_finger keeps its old value after the finger lifts.
bool g_fingerOwned = false;

// The left stick as four direction keys: pushed past half way presses one, back under a third
// lets it go, so a stick resting near the threshold does not chatter.
constexpr int kStickPress = 16384, kStickRelease = 10923;
bool g_stick[4] = {};  // PadLeft, PadRight, PadUp, PadDown

// neg and pos say whether each direction is pressed now, and that picks the threshold: a value of
// 12000 keeps a pressed direction down but does not press a released one.
void stickAxis(int value, Key negative, Key positive, bool& neg, bool& pos) {
    const bool wantNeg = neg ? value < -kStickRelease : value < -kStickPress;
    const bool wantPos = pos ? value > kStickRelease : value > kStickPress;
    // The assignment stores the new state and passes it on in one go. A stick swung straight
    // across in one event changes both keys.
    if (wantNeg != neg) injectKey(negative, neg = wantNeg);
    if (wantPos != pos) injectKey(positive, pos = wantPos);
}

std::optional<Key> mapPadButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK: return Key::Escape;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
        default: return std::nullopt;
    }
}

void releasePad() {
    // Sent for all five keys, held or not; applyKey drops the releases of keys that are not held.
    for (Key k : {Key::PadA, Key::PadUp, Key::PadDown, Key::PadLeft, Key::PadRight}) injectKey(k, false);
    // Cleared along with the keys, or the next push past the threshold would look like no change
    // and press nothing.
    for (bool& held : g_stick) held = false;
}

Vec2 mouseToDesign(int x, int y) { return render::windowPointToDesign({float(x), float(y)}); }

std::optional<Key> mapKey(SDL_Keycode sym) {
    // Needs consecutive keycodes in SDL and the same order in Key: SDLK_d is SDLK_a + 3, which
    // gives Key::D. Digits and F1 to F12 work the same way.
    if (sym >= SDLK_a && sym <= SDLK_z) return Key(int(Key::A) + int(sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return Key(int(Key::Num0) + int(sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return Key(int(Key::F1) + int(sym - SDLK_F1));
    switch (sym) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        default: return std::nullopt;
    }
}

}  // namespace

bool handleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeats count as used but queue nothing, even for keys that have no mapping.
            if (e.key.repeat) return true;
            auto k = mapKey(e.key.keysym.sym);
            if (!k) return false;
            injectKey(*k, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The pointer has a single pressed state, so the other mouse buttons are left unused.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            injectPointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                          mouseToDesign(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            injectPointer(PointerPhase::Move, mouseToDesign(e.motion.x, e.motion.y));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touch positions as fractions of the window rather than in window points,
            // hence a different conversion from the mouse's.
            Vec2 p = render::touchToDesign({e.tfinger.x, e.tfinger.y});
            if (e.type == SDL_FINGERDOWN) {
                if (g_fingerOwned) return true;  // a second finger does not move the pointer
                g_fingerOwned = true;
                g_finger = e.tfinger.fingerId;
                injectPointer(PointerPhase::Down, p);
            } else if (g_fingerOwned && e.tfinger.fingerId == g_finger) {
                // The pointer is now free for the next finger that goes down. One already resting
                // on the screen stays ignored until it lifts and touches again.
                if (e.type == SDL_FINGERUP) g_fingerOwned = false;
                injectPointer(e.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move, p);
            }
            // Events of fingers that do not own the pointer are reported as used too.
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto k = mapPadButton(e.cbutton.button);
            if (!k) return false;
            injectKey(*k, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            // Left and up are the negative sides of SDL's axes, so their keys come first in each
            // pair.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                stickAxis(e.caxis.value, Key::PadLeft, Key::PadRight, g_stick[0], g_stick[1]);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)  // SDL's y points down
                stickAxis(e.caxis.value, Key::PadUp, Key::PadDown, g_stick[2], g_stick[3]);
            else
                return false;
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A pad pulled out mid-press must not leave a key held.
            releasePad();
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Must go with releaseAll: if ownership outlasted the release, and the finger's
                // lift did not arrive, new touches would be ignored.
                g_fingerOwned = false;
                // A stick still pushed presses its key again with its next axis event beyond the
                // press threshold.
                for (bool& held : g_stick) held = false;
                releaseAll();
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace sw::input
