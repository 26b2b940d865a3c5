#include "platform/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DisplaySettings.h"
#include "platform/render/Fonts.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpritePreload.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/Roles.h"
#include "platform/scene/World.h"
#include "platform/store/DataDir.h"
#include "platform/window/WindowBackend.h"

namespace sw::render {
namespace {

using Clock = std::chrono::steady_clock;
// The first frame waits this long at most for its art in the background, then draws it itself.
constexpr auto kRevealWait = std::chrono::seconds(3);
// Room in the frame's draw list from the start: a busy frame of play (a target breaking, effects
// in flight) has about 150 items, so no frame of play meets a new longest list.
constexpr size_t kFrameRoom = 256;

struct State {
    bool started = false;
    bool headless = true;
    int supersample = 1;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* software = nullptr;
    std::unique_ptr<Renderer> renderer;
    Signal<int, int, int, int>::Connection windowResized;
    FrameView view;
    int sceneSource = 0;
    int sceneLoaded = 0;
    // Until the first frame with all its art is shown, frames show the background alone.
    bool revealed = false;
    Clock::time_point startedAt;
};
State g;

// The scene's own drawables, in hierarchy order so equal sorting keys keep it. Inactive
// branches are skipped whole; components are told apart by their role bits.
void submitTree(const SceneObject& o, DrawList& list) {
    if (!o.activeSelf() || o.isPrototype()) return;
    if (o.componentRoles() & (role::kSpriteRenderer | role::kParticleSystem))
        for (auto& c : o.components()) {
            const uint32_t r = c->roleBits();
            if (r & role::kSpriteRenderer) static_cast<const SpriteRenderer*>(c.get())->submit(list);
            else if (r & role::kParticleSystem) static_cast<const ParticleSystem*>(c.get())->submit(list);
        }
    for (const SceneObject* ch : o.children()) submitTree(*ch, list);
}

void submitScene(DrawList& list) {
    for (const SceneObject* r : world().roots()) submitTree(*r, list);
}

FrameView currentView() {
    FrameView v;
    const DisplaySettings& ds = displaySettings();
    v.bars = ds.barColor;
    if (Camera* cam = Camera::main()) {
        v.worldToDesign = cam->worldToScreenMatrix();
        v.background = cam->backgroundColor;
    } else {
        // No camera: the world is seen as by a default camera at the origin.
        Camera fallback;
        float s = 1.0f / fallback.unitsPerPixel();
        v.worldToDesign = {s, 0, 0, s, kDesignWidth * 0.5f, kDesignHeight * 0.5f};
    }
    v.box = g.headless ? fitLetterbox(int(kDesignWidth) * g.supersample, int(kDesignHeight) * g.supersample) : viewport();
    return v;
}

// The scale the window draws sprites at when they are shown at their authored size.
float windowSpriteScale() { return spriteScaleFor(viewport().scale); }

// A scene's art is drawn on the workers as it loads: its own first, then (at the first scene)
// the scenes the table preloads, so none of their frames rasterises.
void sceneLoaded(const std::string& name) {
    std::vector<std::string> assets{scenes::assetOf(name)};
    if (!g.revealed)
        for (const std::string& next : scenes::preloaded()) assets.push_back(scenes::assetOf(next));
    std::erase(assets, std::string());
    preloadSprites(std::move(assets), windowSpriteScale());
}

// Averages blocks of n x n pixels.
Image shrink(const Image& src, int n) {
    if (n <= 1) return src;
    Image out;
    out.width = src.width / n;
    out.height = src.height / n;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < n; ++dy)
                for (int dx = 0; dx < n; ++dx) {
                    const uint8_t* p = src.at(x * n + dx, y * n + dy);
                    for (int k = 0; k < 4; ++k) sum[k] += p[k];
                }
            uint8_t* q = out.at(x, y);
            for (int k = 0; k < 4; ++k) q[k] = uint8_t((sum[k] + n * n / 2) / (n * n));
        }
    return out;
}

class WindowSystem final : public System {
public:
    const char* name() const override { return "window"; }
    // First of all: the input systems read the events it hands on.
    int order() const override { return -100; }
    void pollInput() override { window::pumpEvents(); }
};

class DrawSystem final : public System {
public:
    const char* name() const override { return "render"; }
    // Last: every other system has had its say on the scene.
    int order() const override { return 1000; }
    void render() override {
        renderFrame();
        // Drawn to the end now: the frame loop then waits for the moment to show it.
        if (!g.headless && window::visible()) window::finishDrawing();
    }
    void endFrame() override {
        if (!g.headless && window::visible()) window::present();
    }
    void shutdown() override { setLastFrame({}); }
};

WindowSystem g_windowSystem;
DrawSystem g_drawSystem;

}  // namespace

bool start(bool headless) {
    if (g.started) return true;
    const DisplaySettings& ds = displaySettings();
    g.headless = headless;
    if (headless) {
        // The off-screen surface is made by the first screenshot: a run that takes none never
        // pays for (or zero-fills) a supersampled picture.
        g.supersample = std::clamp(ds.headlessSupersample, 1, 4);
        setViewport(fitLetterbox(int(kDesignWidth), int(kDesignHeight)));
        setWindowPointSize(int(kDesignWidth), int(kDesignHeight));
    } else {
        window::OpenOptions wo;
        wo.title = ds.title;
        wo.heightFraction = ds.windowHeightFraction;
        wo.vsync = ds.vsync;
        wo.aspect = kDesignWidth / kDesignHeight;
        // Saves kept in memory keep no window place either.
        if (!dataDir().empty()) wo.placementFile = dataDir() / "window.json";
        g.windowResized = window::resized().connect([](int w, int h, int pointW, int pointH) {
            setViewport(fitLetterbox(w, h));
            setWindowPointSize(pointW, pointH);
        });
        if (!window::open(wo)) return false;
        g.renderer = std::make_unique<Renderer>(window::renderer());
        engine::addSystem(&g_windowSystem);
        g.revealed = false;
        g.startedAt = Clock::now();
        g.sceneLoaded = scenes::addLoadedListener(sceneLoaded);
    }
    engine::addSystem(&g_drawSystem);
    keepFrameRoom(kFrameRoom);
    if (!g.sceneSource) g.sceneSource = addDrawSource("scene", 0, submitScene);
    g.started = true;
    return true;
}

void stop() {
    if (!g.started) return;
    engine::removeSystem(&g_drawSystem);
    engine::removeSystem(&g_windowSystem);
    removeDrawSource(g.sceneSource);
    g.sceneSource = 0;
    if (g.sceneLoaded) scenes::removeLoadedListener(g.sceneLoaded);
    g.sceneLoaded = 0;
    stopPreloading();
    stopSpriteWorkers();
    if (g.renderer && !g.headless)
        log::info("sprites rasterised inside frames: " + std::to_string(g.renderer->spritesDrawnInFrame()));
    g.renderer.reset();
    if (g.software) SDL_DestroyRenderer(g.software);
    if (g.surface) SDL_FreeSurface(g.surface);
    g.software = nullptr;
    g.surface = nullptr;
    window::close();
    g.windowResized.reset();
    fonts::closeAll();
    setLastFrame({});
    g.started = false;
}

bool started() { return g.started; }
bool isHeadless() { return g.headless; }
Renderer* activeRenderer() { return g.renderer.get(); }

void renderFrame() {
    collectFrame();
    g.view = currentView();
    // Headless frames are only turned into pixels when someone asks for the picture.
    if (!g.started || g.headless || !g.renderer || !window::visible()) return;
    if (!g.revealed && Clock::now() - g.startedAt < kRevealWait && !g.renderer->artReady(lastFrame())) {
        // The window shows at once in the scene's colour; its art appears whole, not piece by piece.
        g.renderer->clearToBackground(g.view);
        return;
    }
    g.revealed = true;
    g.renderer->draw(lastFrame(), g.view);
}

namespace {
bool makeOffscreenRenderer() {
    g.surface = SDL_CreateRGBSurfaceWithFormat(0, int(kDesignWidth) * g.supersample, int(kDesignHeight) * g.supersample,
                                               32, SDL_PIXELFORMAT_ARGB8888);
    g.software = g.surface ? SDL_CreateSoftwareRenderer(g.surface) : nullptr;
    if (!g.software) {
        log::error(std::string("cannot create the headless renderer: ") + SDL_GetError());
        if (g.surface) SDL_FreeSurface(g.surface);
        g.surface = nullptr;
        return false;
    }
    g.renderer = std::make_unique<Renderer>(g.software);
    // A seeded run's screenshot is the same picture every time, whatever the workers had ready.
    g.renderer->setExactSprites(true);
    return true;
}
}  // namespace

bool captureFrame(Image& out) {
    if (!g.started) {
        log::error("no frame to capture: drawing has not started");
        return false;
    }
    if (!g.renderer && (!g.headless || !makeOffscreenRenderer())) return false;
    g.renderer->draw(lastFrame(), g.view);
    Image full;
    if (!g.renderer->readPixels(full)) return false;
    out = g.headless ? shrink(full, g.supersample) : std::move(full);
    return true;
}

bool writeScreenshot(const std::filesystem::path& file) {
    Image img;
    if (!captureFrame(img)) return false;
    return writePng(img, file);
}

}  // namespace sw::render
