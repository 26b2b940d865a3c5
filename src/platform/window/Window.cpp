#include "platform/window/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/window/Placement.h"
#include "platform/window/WindowBackend.h"

namespace sw::window {
namespace {
struct Handler {
    int id;
    EventHandler fn;
};
std::vector<Handler> g_handlers;
int g_nextHandler = 1;

SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
SDL_GameController* g_pad = nullptr;
// Gamepads are looked for once the first frame is shown: their subsystem takes milliseconds to
// start that the first picture need not wait for.
bool g_padsLookedFor = false;
bool g_padsStarted = false;
bool g_fullscreen = false;

// The placement as the player leaves it, written a moment after it last changed (a drag sends
// many moves) and when the window closes.
std::filesystem::path g_placementFile;
Placement g_placement;
bool g_placementDirty = false;
Uint64 g_placementChangedAt = 0;
constexpr Uint64 kPlacementSaveDelayMs = 500;
// A window manager may put its frame, not the window, where a new window asks to be: each run
// would open a title bar lower than the last. The window's first move tells.
bool g_settling = false;

// GL's finish, when the renderer draws through GL (software GL rasterises only when asked to
// finish or show): the frame is drawn before it waits for its moment, and the present just shows it.
using GlFinish = void (*)();
GlFinish g_glFinish = nullptr;

}  // namespace

Signal<int, int, int, int>& resized() {
    static Signal<int, int, int, int> signal;
    return signal;
}

namespace {
std::vector<Display> displays() {
    std::vector<Display> list;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect b{}, u{};
        if (SDL_GetDisplayBounds(i, &b) != 0) continue;
        if (SDL_GetDisplayUsableBounds(i, &u) != 0) u = b;
        list.push_back({{b.x, b.y, b.w, b.h}, {u.x, u.y, u.w, u.h}});
    }
    return list;
}

Placement startingPlacement(const OpenOptions& opt, const PlacementRules& rules) {
    std::optional<Placement> saved;
    if (!opt.placementFile.empty()) {
        std::string error;
        saved = loadPlacement(opt.placementFile, error);
        if (!error.empty())
            log::warning("window: " + opt.placementFile.string() + ": " + error + "; opening at the default place");
    }
    return placeWindow(saved, displays(), rules);
}

void changePlacement(const Placement& p) {
    if (p == g_placement) return;
    g_placement = p;
    g_placementDirty = true;
    g_placementChangedAt = SDL_GetTicks64();
}

void savePlacementNow() {
    if (!g_placementDirty || g_placementFile.empty()) return;
    g_placementDirty = false;
    std::string error;
    if (!savePlacement(g_placementFile, g_placement, error)) log::warning("window: " + error);
}

void settle() {
    if (!g_settling) return;
    g_settling = false;
    int x = 0, y = 0, top = 0, left = 0;
    SDL_GetWindowPosition(g_window, &x, &y);
    const Rect& want = g_placement.rect;
    if (SDL_GetWindowBordersSize(g_window, &top, &left, nullptr, nullptr) != 0 || (!top && !left)) return;
    // Shifted by exactly its frame: SDL moves it back counting the frame now that it is known.
    if (x == want.x + left && y == want.y + top) SDL_SetWindowPosition(g_window, want.x, want.y);
}

// The windowed rectangle is what comes back; a fullscreen, maximised or minimised window's size
// is the desktop's, not the player's.
void noteWindowRect() {
    const Uint32 notWindowed = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN;
    if (g_fullscreen || (SDL_GetWindowFlags(g_window) & notWindowed)) return;
    Placement p = g_placement;
    SDL_GetWindowPosition(g_window, &p.rect.x, &p.rect.y);
    SDL_GetWindowSize(g_window, &p.rect.w, &p.rect.h);
    changePlacement(p);
}

void refit() {
    int w = 0, h = 0, pw = 0, ph = 0;
    outputSize(w, h);
    SDL_GetWindowSize(g_window, &pw, &ph);
    resized().emit(w, h, pw, ph);
}

void openPad(int index) {
    if (!g_padsStarted) return;
    if (g_pad || !SDL_IsGameController(index)) return;
    g_pad = SDL_GameControllerOpen(index);
    if (!g_pad) return;
    const char* name = SDL_GameControllerName(g_pad);
    log::info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
}

// Desktop device services: rumble instead of vibration, links through SDL (which starts the
// desktop's opener directly, never a shell), no screen saver while the game asks for it.
void installDeviceBackend() {
    device::Backend b;
    b.vibrate = [] {
        if (g_pad && SDL_GameControllerRumble(g_pad, 0xA000, 0xA000, 200) == 0) return;
        log::info("vibrate");
    };
    b.openUrl = [](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        log::warning("cannot open link " + url + ": " + SDL_GetError());
        return false;
    };
    b.setClipboard = [](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) == 0) return true;
        log::warning(std::string("cannot set the clipboard: ") + SDL_GetError());
        return false;
    };
    b.screenNeverSleeps = [](bool on) {
        if (on) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    };
    device::setBackend(std::move(b));
    if (device::screenNeverSleeps()) SDL_DisableScreenSaver();
}
}  // namespace

int addEventHandler(EventHandler handler) {
    g_handlers.push_back({g_nextHandler, std::move(handler)});
    return g_nextHandler++;
}

void removeEventHandler(int id) {
    std::erase_if(g_handlers, [id](const Handler& h) { return h.id == id; });
}

void dispatch(const SDL_Event& e) {
    auto copy = g_handlers;  // a handler may add or remove handlers
    for (auto& h : copy)
        if (h.fn) h.fn(e);
}

bool isOpen() { return g_window != nullptr; }

bool open(const OpenOptions& opt) {
    if (g_window) return true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // The game takes no typed text, so the X input method SDL opens with the video need not read
    // the locale's compose table (half a megabyte held for the process): it is shown an empty
    // file for that moment, unless the player names one. What the game starts later (a link in
    // the browser) gets the environment as it was.
    const bool composeNamed = std::getenv("XCOMPOSEFILE") != nullptr;
    if (!composeNamed) setenv("XCOMPOSEFILE", "/dev/null", 1);
    const int videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!composeNamed) unsetenv("XCOMPOSEFILE");
    if (videoStarted != 0) {
        log::error(std::string("cannot start the video driver: ") + SDL_GetError());
        return false;
    }
    PlacementRules rules;
    rules.heightFraction = opt.heightFraction;
    rules.aspect = opt.aspect;
    const Placement start = startingPlacement(opt, rules);
    const Rect& r = start.rect;
    g_window = SDL_CreateWindow(opt.title.c_str(), r.x, r.y, r.w, r.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!g_window) {
        log::error(std::string("cannot open the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_SetWindowMinimumSize(g_window, rules.minW, rules.minH);
    g_placementFile = opt.placementFile;
    g_placement = start;
    g_placementDirty = false;
    g_settling = !start.fullscreen;
    Uint32 vs = opt.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // SDL's GL renderer draws what the game asks (textures, tints, blends, geometry) as well
    // without its shader programs, whose compiling takes a software GL tens of milliseconds before
    // the first picture and megabytes after. SDL_RENDER_OPENGL_SHADERS=1 in the environment wins.
    SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
    g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_ACCELERATED | vs);
    if (!g_renderer) g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_SOFTWARE);
    if (!g_renderer) {
        log::error(std::string("cannot create a renderer: ") + SDL_GetError());
        close();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(g_renderer, &info);
    if (info.name && std::string_view(info.name).starts_with("opengl"))
        g_glFinish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
    log::info("window " + std::to_string(r.w) + "x" + std::to_string(r.h) + " at " + std::to_string(r.x) + "," +
              std::to_string(r.y) + (start.fullscreen ? " (fullscreen)" : "") + ", renderer " +
              (info.name ? info.name : "?"));
    installDeviceBackend();
    // Fullscreen on the display the windowed rectangle lies on, which it returns to on F11.
    if (start.fullscreen) setFullscreen(true);
    g_placementDirty = false;
    refit();
    return true;
}

void close() {
    if (g_pad) SDL_GameControllerClose(g_pad);
    g_pad = nullptr;
    if (g_renderer) SDL_DestroyRenderer(g_renderer);
    g_renderer = nullptr;
    g_glFinish = nullptr;
    if (g_window) {
        savePlacementNow();
        SDL_DestroyWindow(g_window);
        device::setBackend({});
        device::setFocus(true);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | (g_padsStarted ? SDL_INIT_GAMECONTROLLER : 0));
    }
    g_padsLookedFor = g_padsStarted = false;
    g_window = nullptr;
    g_fullscreen = false;
    g_placementFile.clear();
    g_placementDirty = false;
    g_settling = false;
}

SDL_Renderer* renderer() { return g_renderer; }
SDL_Window* sdlWindow() { return g_window; }

void outputSize(int& w, int& h) {
    w = h = 0;
    if (g_renderer) SDL_GetRendererOutputSize(g_renderer, &w, &h);
}

void setFullscreen(bool on) {
    if (!g_window || on == g_fullscreen) return;
    if (SDL_SetWindowFullscreen(g_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warning(std::string("fullscreen: ") + SDL_GetError());
        return;
    }
    g_fullscreen = on;
    // Back to the windowed rectangle kept for it: not every desktop restores it by itself.
    if (!on) {
        const Rect& r = g_placement.rect;
        SDL_SetWindowSize(g_window, r.w, r.h);
        SDL_SetWindowPosition(g_window, r.x, r.y);
    }
    Placement p = g_placement;
    p.fullscreen = on;
    changePlacement(p);
    refit();
}

bool fullscreen() { return g_fullscreen; }

std::string gamepadName() {
    const char* n = g_pad ? SDL_GameControllerName(g_pad) : nullptr;
    return g_pad ? std::string(n ? n : "gamepad") : std::string();
}

namespace {
void handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: device::requestQuit(); break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) setFullscreen(!g_fullscreen);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                refit();
                noteWindowRect();
            } else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
                settle();
                noteWindowRect();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                device::setFocus(true);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                device::setFocus(false);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (g_pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(g_pad)) == e.cdevice.which) {
                log::info("gamepad disconnected");
                SDL_GameControllerClose(g_pad);
                g_pad = nullptr;
                // Another pad still plugged in takes over.
                for (int i = 0; i < SDL_NumJoysticks() && !g_pad; ++i) openPad(i);
            }
            break;
        default: break;
    }
    dispatch(e);
}
}  // namespace

void pumpEvents() {
    if (!g_window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    // A minimised game that may not run in the background sleeps on the event queue until it is
    // restored (or asked to quit); the frame loop clamps the long frame that follows.
    while (!visible() && !device::runInBackground() && !device::quitRequested()) {
        if (SDL_WaitEventTimeout(&e, 250)) handle(e);
    }
    if (g_placementDirty && SDL_GetTicks64() - g_placementChangedAt >= kPlacementSaveDelayMs) savePlacementNow();
}

bool visible() {
    return g_window && !(SDL_GetWindowFlags(g_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

void finishDrawing() {
    if (!g_renderer) return;
    SDL_RenderFlush(g_renderer);
    if (g_glFinish) g_glFinish();
}

void present() {
    if (!g_renderer) return;
    SDL_RenderPresent(g_renderer);
    if (g_padsLookedFor) return;
    g_padsLookedFor = true;
    g_padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!g_padsStarted) log::warning(std::string("no gamepad support: ") + SDL_GetError());
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(i);
}

}  // namespace sw::window
