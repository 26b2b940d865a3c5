// Contacts: Box2D's filter and listener fill the step's buffer; after the step each buffered
// contact goes to the live components of both sides.
#include "platform/physics/Physics2DBackend.h"

#include "platform/scene/SceneObject.h"

namespace sw {
namespace physics::backend {

namespace {

bool bothLive(const ContactRecord& r) {
    const Collider2D* a = r.a.get();
    const Collider2D* b = r.b.get();
    return a && b && a->isLive() && b->isLive();
}

// The components that hear about a collider's contacts: those of its object and of the object
// of the body it moves with.
void receivers(const Collider2D& c, std::vector<Ref<Component>>& out) {
    out.clear();
    for (auto& comp : c.gameObject()->components()) out.emplace_back(comp.get());
    if (Rigidbody2D* rb = c.attachedRigidbody(); rb && rb->gameObject() != c.gameObject())
        for (auto& comp : rb->gameObject()->components()) out.emplace_back(comp.get());
}

}  // namespace

bool Filter::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    ColliderState* a = stateOf(fa);
    ColliderState* b = stateOf(fb);
    if (!a || !b) return false;
    if (!Physics2D::layersCollide(a->layer, b->layer)) return false;
    return !Physics2D::isIgnoringCollision(*a->col, *b->col);
}

void Listener::BeginContact(b2Contact* c) {
    ColliderState* a = stateOf(c->GetFixtureA());
    ColliderState* b = stateOf(c->GetFixtureB());
    if (!a || !b) return;
    ContactRecord r;
    r.a = Ref<Collider2D>(a->col);
    r.b = Ref<Collider2D>(b->col);
    r.trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
    if (!r.trigger) {
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        int n = c->GetManifold()->pointCount;
        b2Vec2 p(0, 0);
        for (int i = 0; i < n; ++i) p += wm.points[i];
        if (n > 0) p = (1.0f / float(n)) * p;
        r.point = fromB2(p);
        r.normal = fromB2(wm.normal);
        b2Vec2 va = c->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(p);
        b2Vec2 vb = c->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(p);
        r.relative = fromB2(vb - va);
    } else {
        r.point = fromB2(0.5f * (c->GetFixtureA()->GetBody()->GetPosition() + c->GetFixtureB()->GetBody()->GetPosition()));
    }
    be().contacts.push_back(r);
}

void deliver(const ContactRecord& r) {
    if (!bothLive(r) || Physics2D::isIgnoringCollision(*r.a.get(), *r.b.get())) return;
    // A step never runs inside another, so one kept list serves every delivery.
    std::vector<Ref<Component>>& list = be().receivers;
    for (int side = 0; side < 2; ++side) {
        if (!bothLive(r)) return;
        receivers(side == 0 ? *r.a.get() : *r.b.get(), list);
        for (auto& ref : list) {
            // Any callback may have disabled or removed either collider or this component.
            if (!bothLive(r)) return;
            Component* comp = ref.get();
            if (!comp || !comp->isLive()) continue;
            Collider2D* self = side == 0 ? r.a.get() : r.b.get();
            Collider2D* other = side == 0 ? r.b.get() : r.a.get();
            if (r.trigger) {
                comp->onTriggerEnter(*other);
            } else {
                Collision2D hit;
                hit.otherObject = other->gameObject();
                hit.collider = self;
                hit.otherCollider = other;
                hit.point = r.point;
                hit.normal = side == 0 ? r.normal * -1.0f : r.normal;
                hit.relativeVelocity = side == 0 ? r.relative : r.relative * -1.0f;
                comp->onCollisionEnter(hit);
            }
        }
    }
}

}  // namespace physics::backend

}  // namespace sw
