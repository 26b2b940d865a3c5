// Makes the profile's components and the store settings' check known to scenes, templates and `--validate-assets`,
// after those of the libraries it builds on. Called by the binary at start and by the tests;
// a second call does nothing.
#pragma once

namespace sw::profile {

void registerAll();

}  // namespace sw::profile
