/*
 * Adds the box's size, ranged 0 to 100, to the collider's fields.
 */
#include "platform/physics/BoxCollider2D.h"

namespace sw {

void BoxCollider2D::fields(Fields<BoxCollider2D>& f) {
    Collider2D::fields(f);
    f.add("size", &BoxCollider2D::size, Range{0, 100});
}

}  // namespace sw
