// Inside the drawing module: opening the window, pumping its events, presenting frames.
#pragma once
#include <filesystem>
#include <string>

#include "platform/core/Signal.h"
#include "platform/window/Window.h"

struct SDL_Renderer;
struct SDL_Window;

namespace sw::window {

struct OpenOptions {
    std::string title = "Spinwood";
    float heightFraction = 0.85f;  // of the display's usable height
    float aspect = 720.0f / 1280.0f;  // width over height of the canvas the window shows
    bool vsync = false;
    // Where the window's size, place and fullscreen state are kept between runs; empty: the
    // window opens at the default place and remembers nothing.
    std::filesystem::path placementFile;
};

// Opens the window with a renderer (accelerated when the driver has one, else software) where
// the placement file says (see Placement.h); false (with an error line) when there is no display.
bool open(const OpenOptions& opt);
void close();
SDL_Renderer* renderer();
SDL_Window* sdlWindow();
// Output size in pixels (differs from the window's size in points on high-DPI screens).
void outputSize(int& w, int& h);

// The output size in pixels and the window size in points, at opening and after every resize;
// the drawing module listens to re-fit its letterbox.
Signal<int, int, int, int>& resized();

// Handles every pending event: SDL_QUIT asks device::requestQuit(), F11 toggles fullscreen,
// size changes re-fit the letterbox; then hands each event to the handlers.
void pumpEvents();
// False while the window is minimised or hidden: nothing to draw for.
bool visible();
// Carries out the frame's drawing so far (SDL's queue, and GL's work when it draws through GL),
// so that the present after it only shows the picture.
void finishDrawing();
void present();

void dispatch(const SDL_Event& e);

}  // namespace sw::window
