// Makes the run's components, actions, template checks and development modules known to scenes, templates and `--validate-assets`,
// after those of the libraries it builds on. Called by the binary at start and by the tests;
// a second call does nothing.
#pragma once

namespace sw::gameplay {

void registerAll();

}  // namespace sw::gameplay
