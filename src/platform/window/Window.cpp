#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/Log.h"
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
bool g_fullscreen = false;

}  // namespace

Signal<int, int, int, int>& resized() {
    static Signal<int, int, int, int> signal;
    return signal;
}

namespace {
void refit() {
    int w = 0, h = 0, pw = 0, ph = 0;
    outputSize(w, h);
    SDL_GetWindowSize(g_window, &pw, &ph);
    resized().emit(w, h, pw, ph);
}

void openPad(int index) {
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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::error(std::string("cannot start the video driver: ") + SDL_GetError());
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log::warning(std::string("no gamepad support: ") + SDL_GetError());
    // Portrait at the design aspect, as tall as the display comfortably allows.
    SDL_Rect usable{0, 0, 720, 1280};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 720, 1280};
    float frac = std::clamp(opt.heightFraction, 0.2f, 1.0f);
    int h = std::max(320, int(float(usable.h) * frac));
    int w = int(std::lround(float(h) * opt.aspect));
    g_window = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!g_window) {
        log::error(std::string("cannot open the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return false;
    }
    SDL_SetWindowMinimumSize(g_window, 180, 320);
    Uint32 vs = opt.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_ACCELERATED | vs);
    if (!g_renderer) g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_SOFTWARE);
    if (!g_renderer) {
        log::error(std::string("cannot create a renderer: ") + SDL_GetError());
        close();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(g_renderer, &info);
    log::info(std::string("window ") + std::to_string(w) + "x" + std::to_string(h) + ", renderer " +
              (info.name ? info.name : "?"));
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(i);
    installDeviceBackend();
    refit();
    return true;
}

void close() {
    if (g_pad) SDL_GameControllerClose(g_pad);
    g_pad = nullptr;
    if (g_renderer) SDL_DestroyRenderer(g_renderer);
    g_renderer = nullptr;
    if (g_window) {
        SDL_DestroyWindow(g_window);
        device::setBackend({});
        device::setFocus(true);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    }
    g_window = nullptr;
    g_fullscreen = false;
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
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) refit();
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) device::setFocus(true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) device::setFocus(false);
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
}

bool visible() {
    return g_window && !(SDL_GetWindowFlags(g_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

void present() {
    if (g_renderer) SDL_RenderPresent(g_renderer);
}

}  // namespace sw::window
