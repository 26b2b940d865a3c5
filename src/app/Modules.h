// Start-up and shut-down of the platform modules the binary links. Each module adds its own
// lines to Modules.cpp; the order there is the start-up order.
#pragma once
#include "app/Options.h"

namespace sw::app {

// Installs the systems (window, input, sound, physics) for this run; false stops the game.
bool startModules(const Options& opt);
void stopModules();
// Headless artefacts of the last frame (screenshot, dump); false when one could not be written.
bool writeArtefacts(const Options& opt);

}  // namespace sw::app
