// What a physics contact tells the components of the two objects; valid during delivery only.
#pragma once
#include "platform/core/Math.h"

namespace sw {

class SceneObject;
class Collider2D;

struct Collision2D {
    SceneObject* otherObject = nullptr;
    Collider2D* collider = nullptr;       // the receiver's own collider
    Collider2D* otherCollider = nullptr;  // the collider it touched
    Vec2 point;                           // world contact point
    Vec2 normal;                          // unit, from the other collider towards the receiver
    Vec2 relativeVelocity;                // other minus own, world units/s
};

}  // namespace sw
