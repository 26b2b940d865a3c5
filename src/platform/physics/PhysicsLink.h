// One symbol per object file of sw_physics that registers something at start-up. sw_physics_module
// reads them, which makes the linker keep those files (and their registrations) in every binary.
#pragma once

namespace sw::physics::link {
extern const bool rigidbody2D;
extern const bool boxCollider2D;
extern const bool circleCollider2D;
extern const bool physics2D;
}  // namespace sw::physics::link
