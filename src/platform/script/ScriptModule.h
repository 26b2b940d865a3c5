// Makes the module "script" (`--script`, `--record`) known, after the user interface and input.
// Called by the binary at start and by the tests; a second call does nothing.
#pragma once

namespace sw::script {

void registerAll();

}  // namespace sw::script
