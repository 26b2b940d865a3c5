#include "platform/physics/CircleCollider2D.h"

#include "platform/physics/PhysicsLink.h"

namespace sw {

SW_REGISTER_COMPONENT(CircleCollider2D);
const bool physics::link::circleCollider2D = true;

void CircleCollider2D::fields(Fields<CircleCollider2D>& f) {
    Collider2D::fields(f);
    f.add("radius", &CircleCollider2D::radius, Range{0, 100});
}

}  // namespace sw
