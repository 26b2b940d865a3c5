// Inside the window module: handing pumped events to the handlers.
#pragma once
#include "platform/window/Window.h"

namespace sw::window {
void dispatch(const SDL_Event& e);
}  // namespace sw::window
