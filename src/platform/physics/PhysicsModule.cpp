// The part of physics linked whole into the game and the tests: it pulls in every registration.
#include "platform/physics/PhysicsLink.h"

namespace sw::physics::link {
extern const bool all;
const bool all = rigidbody2D && boxCollider2D && circleCollider2D && physics2D;
}  // namespace sw::physics::link
