// Makes the physics components (bodies, box and circle colliders), the module "physics" and the
// "Settings/Physics" check known.
// Called by the binary at start and by the tests; a second call does nothing.
#pragma once

namespace sw::physics {

void registerAll();

}  // namespace sw::physics
