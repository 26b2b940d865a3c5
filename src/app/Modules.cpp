/*
 * Empty hooks: both functions that return a result report success.
 */
#include "app/Modules.h"

namespace sw::app {

bool startModules(const Options&) { return true; }

void stopModules() {}

bool writeArtefacts(const Options&) { return true; }

}  // namespace sw::app
