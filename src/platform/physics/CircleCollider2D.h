// A circular collider centred on its offset.
#pragma once
#include "platform/physics/Collider2D.h"

namespace sw {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;  // local units; scaled by the larger of the object's two scales

    CircleCollider2D() : Collider2D(Shape::Circle) {}

    static void fields(Fields<CircleCollider2D>& f);
};

}  // namespace sw
