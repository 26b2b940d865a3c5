// Makes the user-interface components and the module "ui" known, after input and drawing.
// Called by the binary at start and by the tests; a second call does nothing.
#pragma once

namespace sw::ui {

void registerAll();

}  // namespace sw::ui
