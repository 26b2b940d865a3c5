// Makes the collection's components, actions and catalogue check known to scenes, templates and `--validate-assets`,
// after those of the libraries it builds on. Called by the binary at start and by the tests;
// a second call does nothing.
#pragma once

namespace sw::collection {

void registerAll();

}  // namespace sw::collection
