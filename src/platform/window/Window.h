// The desktop window: SDL events, fullscreen, high-DPI output size. Absent when headless.
#pragma once
#include <functional>
#include <string>

union SDL_Event;

namespace sw::window {

// Whether a window is open (false headless).
bool isOpen();

// Every SDL event the window pumps (in its pollInput, before other systems' pollInput: the
// window's system has order -100) is handed to each handler in the order they were added.
// The window itself handles SDL_QUIT (device::requestQuit), F11 (fullscreen) and resizes.
using EventHandler = std::function<void(const SDL_Event&)>;
int addEventHandler(EventHandler handler);
void removeEventHandler(int id);

void setFullscreen(bool on);
bool fullscreen();

// The game controller in use (the first one plugged in; when it is pulled out, another one still
// plugged in takes over), or "" when none. Its events reach the input through the handlers.
std::string gamepadName();

}  // namespace sw::window
