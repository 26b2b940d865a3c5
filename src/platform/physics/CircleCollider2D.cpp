/*
 * Adds the circle's radius, ranged 0 to 100, to the collider's fields.
 */
#include "platform/physics/CircleCollider2D.h"

namespace sw {

void CircleCollider2D::fields(Fields<CircleCollider2D>& f) {
    Collider2D::fields(f);
    f.add("radius", &CircleCollider2D::radius, Range{0, 100});
}

}  // namespace sw
