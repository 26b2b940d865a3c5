// Makes the drawing components (sprites, cameras, particles) and the module "render" known.
// Called by the binary at start and by the tests; a second call does nothing.
#pragma once

namespace sw::render {

void registerAll();

}  // namespace sw::render
