// The desktop window (run under xvfb-run; skipped without a display): quit, fullscreen, resize
// letterboxing, event hand-on, read-back of a presented frame, its place kept between runs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Viewport.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/World.h"
#include "platform/store/DataDir.h"
#include "platform/window/Placement.h"
#include "platform/window/WindowBackend.h"

using namespace sw;

namespace {

struct WindowRun : ::testing::Test {
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        engine::reset();
        ASSERT_TRUE(render::start(false));
        ASSERT_TRUE(window::isOpen());
    }
    void TearDown() override {
        render::stop();
        engine::reset();
    }
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static void step() { engine::frame(1.0f / 80.0f); }
};

TEST_F(WindowRun, ClosingTheWindowAsksToQuit) {
    bool asked = false;
    int id = device::addQuitRequestHandler([&] {
        asked = true;
        return true;
    });
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    step();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(device::quitRequested());
    device::removeQuitRequestHandler(id);
}

TEST_F(WindowRun, F11TogglesFullscreen) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    e.key.keysym.scancode = SDL_SCANCODE_F11;
    push(e);
    step();
    EXPECT_TRUE(window::fullscreen());
    push(e);
    step();
    EXPECT_FALSE(window::fullscreen());
}

TEST_F(WindowRun, ResizingKeepsThePortraitCanvasWithBars) {
    SDL_SetWindowSize(window::sdlWindow(), 1000, 700);
    for (int i = 0; i < 5; ++i) step();
    int w = 0, h = 0;
    window::outputSize(w, h);
    ASSERT_GT(w, 0);
    const render::Letterbox& b = render::viewport();
    EXPECT_EQ(b.outW, w);
    EXPECT_EQ(b.outH, h);
    EXPECT_FLOAT_EQ(b.scale, std::min(w / 720.0f, h / 1280.0f));
    EXPECT_GT(b.offsetX, 0.0f);  // wider than portrait: bars left and right
    // The window's centre is the canvas' centre in design pixels.
    int pw = 0, ph = 0;
    SDL_GetWindowSize(window::sdlWindow(), &pw, &ph);
    Vec2 c = render::windowPointToDesign({pw * 0.5f, ph * 0.5f});
    EXPECT_NEAR(c.x, 360, 1.0f);
    EXPECT_NEAR(c.y, 640, 1.0f);
}

TEST_F(WindowRun, EventsReachTheHandlersAfterTheWindow) {
    int seen = 0;
    int id = window::addEventHandler([&](const SDL_Event& e) {
        if (e.type == SDL_MOUSEBUTTONDOWN) ++seen;
    });
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    push(e);
    step();
    EXPECT_EQ(seen, 1);
    window::removeEventHandler(id);
    push(e);
    step();
    EXPECT_EQ(seen, 1);
}

TEST_F(WindowRun, TheWindowsFocusIsTheAppsFocusAndTheGameRunsOnWithoutIt) {
    // The X server's own focus events for the new window come first.
    for (int i = 0; i < 5; ++i) {
        SDL_Delay(20);
        step();
    }
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window::sdlWindow());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(e);
    step();
    ASSERT_TRUE(device::hasFocus());
    std::vector<bool> heard;
    int id = device::addFocusHandler([&](bool on) { heard.push_back(on); });
    for (Uint8 ev : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        e.window.event = ev;
        push(e);
    }
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    const int64_t before = Time::frameCount();
    step();
    step();
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false})) << "each change once, in order";
    EXPECT_FALSE(device::hasFocus());
    EXPECT_EQ(Time::frameCount(), before + 2) << "frames go on without the focus";
    device::removeFocusHandler(id);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(e);
    step();
    EXPECT_TRUE(device::hasFocus());
}

TEST_F(WindowRun, AGamepadPluggedInWhileRunningIsTakenAndLetGo) {
    // Gamepads are looked for once the first frame is shown, not before.
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
    step();
    ASSERT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
    // A virtual pad with the standard layout: SDL gives it a game controller mapping.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    // SDL drops pad events while the window lacks the keyboard focus, which it may under the
    // virtual X server.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    std::vector<Uint8> pressed;
    int id = window::addEventHandler([&](const SDL_Event& e) {
        if (e.type == SDL_CONTROLLERBUTTONDOWN) pressed.push_back(e.cbutton.button);
    });
    // Devices arrive through the event queue: give it a few frames.
    auto stepUntil = [&](auto done) {
        for (int i = 0; i < 100 && !done(); ++i) {
            SDL_Delay(2);
            step();
        }
    };
    stepUntil([] { return !window::gamepadName().empty(); });
    EXPECT_EQ(window::gamepadName(), "Test Pad");

    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    stepUntil([&] { return !pressed.empty(); });
    EXPECT_EQ(pressed, std::vector<Uint8>{SDL_CONTROLLER_BUTTON_A}) << "its buttons reach the handlers";
    SDL_JoystickClose(stick);

    SDL_JoystickDetachVirtual(device);
    stepUntil([] { return window::gamepadName().empty(); });
    EXPECT_EQ(window::gamepadName(), "");
    window::removeEventHandler(id);
}

TEST_F(WindowRun, TheDrawnFrameCanBeReadBack) {
    SceneObject* o = world().create("Flat");
    auto* s = o->addComponent<SpriteRenderer>();
    s->sprite.path = "Sprites/UI/Panels/panel";
    s->size = {20, 20};  // fills the canvas with the panel's purple, whatever the camera
    step();
    Image img;
    ASSERT_TRUE(render::captureFrame(img));
    int w = 0, h = 0;
    window::outputSize(w, h);
    EXPECT_EQ(img.width, w);
    EXPECT_EQ(img.height, h);
    const uint8_t* centre = img.at(w / 2, h / 2);
    EXPECT_GT(centre[2], centre[1]);  // purple: more blue than green
}

TEST_F(WindowRun, SdlsGlRendererIsAskedForNoShaderPrograms) {
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_RENDER_OPENGL_SHADERS, SDL_TRUE));
}

// The compose table is kept from the input method only while the video starts: a compose file
// the player names stays named, and with none the environment has none after the window opens.
TEST_F(WindowRun, TheEnvironmentIsAsItWasOnceTheWindowIsOpen) {
    const char* was = std::getenv("XCOMPOSEFILE");
    const std::string saved = was ? was : "";
    for (const char* named : {static_cast<const char*>(nullptr), "/tmp/players-compose"}) {
        render::stop();
        if (named) setenv("XCOMPOSEFILE", named, 1);
        else unsetenv("XCOMPOSEFILE");
        ASSERT_TRUE(render::start(false));
        ASSERT_TRUE(window::isOpen());
        const char* now = std::getenv("XCOMPOSEFILE");
        EXPECT_EQ(std::string(now ? now : "(none)"), std::string(named ? named : "(none)"));
    }
    if (was) setenv("XCOMPOSEFILE", saved.c_str(), 1);
    else unsetenv("XCOMPOSEFILE");
}

TEST_F(WindowRun, TheNextRunOpensWhereThePlayerLeftTheWindow) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("spinwood-window-" + std::to_string(::getpid()));
    const std::filesystem::path file = dir / "window.json";
    std::filesystem::create_directories(dir);
    // Reopened with a data directory, as the game runs.
    auto reopen = [&] {
        render::stop();
        setDataDir(dir);
        ASSERT_TRUE(render::start(false));
    };
    auto stepUntil = [&](auto done) {
        for (int i = 0; i < 300 && !done(); ++i) {
            SDL_Delay(10);
            step();
        }
    };
    auto windowRect = [] {
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window::sdlWindow(), &x, &y);
        SDL_GetWindowSize(window::sdlWindow(), &w, &h);
        return window::Rect{x, y, w, h};
    };
    reopen();
    // As a player would: the window is up and placed before it is dragged.
    for (int i = 0; i < 10; ++i) {
        SDL_Delay(10);
        step();
    }
    // Small enough for the 1024x768 mode Xvfb reports for a moment after a fullscreen window
    // closes: a rectangle past it would be fitted onto it, rightly, and the test would read that.
    const window::Rect left{150, 40, 400, 600};
    SDL_SetWindowSize(window::sdlWindow(), left.w, left.h);
    SDL_SetWindowPosition(window::sdlWindow(), left.x, left.y);
    stepUntil([&] { return windowRect() == left; });
    ASSERT_EQ(windowRect(), left);
    // Written a moment after the last change, while still running: a kill from here on keeps it.
    stepUntil([&] { return std::filesystem::exists(file); });
    std::string error;
    EXPECT_EQ(window::loadPlacement(file, error), (window::Placement{left, false})) << error;

    reopen();
    EXPECT_EQ(windowRect(), left);
    EXPECT_FALSE(window::fullscreen());

    window::setFullscreen(true);
    reopen();
    EXPECT_TRUE(window::fullscreen()) << "written when the window closes";
    window::setFullscreen(false);
    stepUntil([&] { return windowRect() == left; });
    EXPECT_EQ(windowRect(), left) << "out of fullscreen, back where it was";

    // A damaged file: the default place, and the next change writes a sound one over it.
    render::stop();
    std::ofstream(file) << "{\"x\": 150, \"y\": 60, \"w\": 400, \"h\": 9e99";
    reopen();
    EXPECT_NE(windowRect(), left);
    SDL_SetWindowSize(window::sdlWindow(), 300, 600);
    stepUntil([&] { return window::loadPlacement(file, error).has_value(); });
    EXPECT_EQ(window::loadPlacement(file, error)->rect.h, 600) << error;
    render::stop();
    setDataDir({});
    std::filesystem::remove_all(dir);
}

}  // namespace
