/*
 * Passes a collider's life-cycle calls on to Physics2D and finds the body it moves with.
 */
#include "platform/physics/Collider2D.h"

#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/SceneObject.h"

namespace sw {

// Harmless after onDestroy: both record pointers are null by then, so forgetting again changes
// nothing.
Collider2D::~Collider2D() { Physics2D::forgetCollider(*this); }

void Collider2D::onEnable() { Physics2D::attachCollider(*this); }
void Collider2D::onDisable() { Physics2D::releaseCollider(*this); }
void Collider2D::onDestroy() { Physics2D::forgetCollider(*this); }

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Climbs from its own object, passing over bodies that are not live.
    for (SceneObject* o = gameObject(); o; o = o->parent())
        if (auto* rb = o->withRole<Rigidbody2D>(role::kRigidbody2D); rb && rb->isLive()) return rb;
    return nullptr;
}

}  // namespace sw
