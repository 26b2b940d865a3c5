#include "platform/physics/BoxCollider2D.h"

#include "platform/physics/PhysicsLink.h"

namespace sw {

SW_REGISTER_COMPONENT(BoxCollider2D);
const bool physics::link::boxCollider2D = true;

void BoxCollider2D::fields(Fields<BoxCollider2D>& f) {
    Collider2D::fields(f);
    f.add("size", &BoxCollider2D::size, Range{0, 100});
}

}  // namespace sw
