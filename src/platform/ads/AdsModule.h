// Makes the module "ads" (`--ads MODE`) known, after input and drawing.
// Called by the binary at start and by the tests; a second call does nothing.
#pragma once

namespace sw::ads {

void registerAll();

}  // namespace sw::ads
