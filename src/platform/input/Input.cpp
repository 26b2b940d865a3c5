/*
 * Turns queued key and pointer events into the state of one frame. Producers append to the queue
 * under its lock; update() takes the whole queue and replays it in arrival order into the held
 * flags, the one-frame edges and the event list that the getters read. The lock covers just the
 * queue, so the rest belongs to the thread that runs the frames. The module ties this to the
 * engine's loop and to the window's events.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <utility>

#include "platform/input/SdlInput.h"
#include "platform/render/RenderModule.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Modules.h"
#include "platform/runtime/System.h"
#include "platform/window/Window.h"

namespace sw::input {
namespace {

// Indexed by the value of Key, so the order must match the enum's. keyFromName turns the index of
// a match straight back into a key.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Space", "Enter", "Escape", "Backspace", "Tab", "Left", "Right", "Up", "Down",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "PadA", "PadUp", "PadDown", "PadLeft", "PadRight"};

// The kind decides which fields count: key and down for KeyEvent, pointer for Pointer, none for
// Release.
struct Queued {
    enum Kind { KeyEvent, Pointer, Release };
    Kind kind = KeyEvent;
    Key key = Key::Space;
    bool down = false;
    PointerEvent pointer;
};

struct State {
    // Events may be queued from another thread (the window's event watch); the frame reads them.
    std::mutex lock;
    std::vector<Queued> queue;

    // held carries over between frames, while each update clears the two edge arrays.
    std::array<bool, kKeyCount> held{}, downNow{}, upNow{};
    bool pointerHeld = false, pointerDown = false, pointerUp = false;
    Vec2 pointerPos{kDesignWidth / 2, kDesignHeight / 2};
    std::vector<PointerEvent> events;
};

State& st() {
    static State s;
    return s;
}

std::function<void(const AppliedEvent&)> g_listener;

void push(Queued q) {
    std::lock_guard g(st().lock);
    st().queue.push_back(q);
}

// Compares with the state left by the event before it, not with the last frame's: down, up, down
// within one frame sets both edges and ends held.
void applyKey(State& s, Key k, bool down) {
    int i = int(k);
    if (down == s.held[i]) return;  // repeat of a held key, or a release of a key not held
    s.held[i] = down;
    (down ? s.downNow : s.upNow)[i] = true;
    // Runs inside update() but after the queue lock is let go, so a listener may inject events;
    // they wait for the next update.
    if (g_listener) g_listener({true, k, down, {}});
}

// A Down or Up out of turn returns before the position is stored, so it does not even move the
// pointer.
void applyPointer(State& s, const PointerEvent& e) {
    switch (e.phase) {
        case PointerPhase::Down:
            if (s.pointerHeld) return;
            s.pointerHeld = s.pointerDown = true;
            break;
        case PointerPhase::Move:
            break;
        case PointerPhase::Up:
            if (!s.pointerHeld) return;
            s.pointerHeld = false;
            s.pointerUp = true;
            break;
    }
    s.pointerPos = e.position;
    s.events.push_back(e);
    if (g_listener) g_listener({false, Key::Space, false, e});
}

class InputSystem final : public System {
public:
    const char* name() const override { return "input"; }
    // After the window's event pump (order 0 and below), before the user-interface events.
    int order() const override { return 100; }
    void pollInput() override { update(); }
    void shutdown() override { reset(); }
};

InputSystem& system() {
    static InputSystem s;
    return s;
}

// The handler's id, 0 while none is added; a second start therefore does not add another.
int g_windowHandler = 0;

const Module kModule{
    .name = "input",
    .order = 10,
    .start = [](const LaunchOptions&) {
        installSystem();
        if (!g_windowHandler) g_windowHandler = window::addEventHandler([](const SDL_Event& e) { handleSdlEvent(e); });
        return true;
    },
    .stop = [] {
        window::removeEventHandler(g_windowHandler);
        g_windowHandler = 0;
        engine::removeSystem(&system());
    },
    .writeArtefacts = {},
};

}  // namespace

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    render::registerAll();
    modules::add(kModule);
}

std::string_view keyName(Key k) {
    int i = int(k);
    // Key::Count is out of range too and gives "?".
    return i >= 0 && i < kKeyCount ? kNames[i] : std::string_view("?");
}

std::optional<Key> keyFromName(std::string_view name) {
    auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // The casts are needed because tolower is undefined for negative char values
                   // other than EOF.
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    // The table does not hold these two aliases, so keyName gives "Escape" and "Enter" for the
    // keys they find.
    if (same(name, "Back")) return Key::Escape;
    if (same(name, "Return")) return Key::Enter;
    for (int i = 0; i < kKeyCount; ++i)
        if (same(name, kNames[i])) return Key(i);
    return std::nullopt;
}

// Indexes without a range check, as keyUp and key do, so k must be a real key below Key::Count.
bool keyDown(Key k) { return st().downNow[int(k)]; }
bool keyUp(Key k) { return st().upNow[int(k)]; }
bool key(Key k) { return st().held[int(k)]; }
bool anyKeyDown() {
    auto& d = st().downNow;
    return std::find(d.begin(), d.end(), true) != d.end();
}
bool backKeyUp() { return keyUp(Key::Escape); }

bool pointerHeld() { return st().pointerHeld; }
bool pointerPressed() { return st().pointerDown; }
bool pointerReleased() { return st().pointerUp; }
Vec2 pointerPosition() { return st().pointerPos; }
// Refers to the live list, which update, swallowFrame and reset clear; copy what must outlast the
// frame.
const std::vector<PointerEvent>& pointerEvents() { return st().events; }

void injectPointer(PointerPhase phase, Vec2 screenPos) {
    Queued q;
    q.kind = Queued::Pointer;
    q.pointer = {phase, screenPos};
    push(q);
}

void injectKey(Key k, bool down) {
    // Checked here because applyKey indexes its arrays with the key as it comes.
    if (int(k) < 0 || int(k) >= kKeyCount) return;
    Queued q;
    q.key = k;
    q.down = down;
    push(q);
}

// Takes its place in the queue like any event: presses queued earlier are applied and then let go,
// later ones stay.
void releaseAll() {
    Queued q;
    q.kind = Queued::Release;
    push(q);
}

void setEventListener(std::function<void(const AppliedEvent&)> listener) { g_listener = std::move(listener); }

void update() {
    State& s = st();
    // Swapped with a kept buffer, so both keep their storage from frame to frame.
    static std::vector<Queued> queue;
    // Without this the swap would hand last frame's events back to the queue, and the next update
    // would apply them again.
    queue.clear();
    {
        std::lock_guard g(s.lock);
        queue.swap(s.queue);
    }
    s.downNow.fill(false);
    s.upNow.fill(false);
    s.pointerDown = s.pointerUp = false;
    s.events.clear();
    for (const Queued& q : queue) {
        switch (q.kind) {
            case Queued::KeyEvent: applyKey(s, q.key, q.down); break;
            case Queued::Pointer: applyPointer(s, q.pointer); break;
            case Queued::Release:
                // applyKey drops the keys that are not held, so just the held ones get an up edge
                // and reach the listener.
                for (int i = 0; i < kKeyCount; ++i) applyKey(s, Key(i), false);
                applyPointer(s, {PointerPhase::Up, s.pointerPos});
                break;
        }
    }
}

// Leaves the queue alone, so events that arrived since the last update still show in the next
// frame.
void swallowFrame() {
    State& s = st();
    s.downNow.fill(false);
    s.upNow.fill(false);
    s.pointerDown = s.pointerUp = false;
    s.events.clear();
}

// Unlike releaseAll, this lets keys go with no up edge and no call to the listener, which itself
// stays set.
void reset() {
    State& s = st();
    {
        std::lock_guard g(s.lock);
        s.queue.clear();
    }
    s.held.fill(false);
    s.downNow.fill(false);
    s.upNow.fill(false);
    s.pointerHeld = s.pointerDown = s.pointerUp = false;
    s.pointerPos = {kDesignWidth / 2, kDesignHeight / 2};
    s.events.clear();
}

void installSystem() { engine::addSystem(&system()); }

}  // namespace sw::input
