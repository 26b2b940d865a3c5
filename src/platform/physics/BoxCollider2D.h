// A rectangular collider centred on its offset.
#pragma once
#include "platform/physics/Collider2D.h"

namespace sw {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};  // full width and height in the object's local units

    BoxCollider2D() : Collider2D(Shape::Box) {}

    static void fields(Fields<BoxCollider2D>& f);
};

}  // namespace sw
