// One step's bookkeeping: bodies and fixtures follow their components' fields and objects,
// pushes and masses are applied, dynamic bodies write their pose back.
#include "platform/physics/Physics2DBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/SceneObject.h"

namespace sw {
namespace physics::backend {

namespace {

bool near(float a, float b, float eps) { return std::fabs(a - b) <= eps; }
bool sameAffine(const Affine& x, const Affine& y) {
    constexpr float e = 1e-5f;
    return near(x.a, y.a, e) && near(x.b, y.b, e) && near(x.c, y.c, e) && near(x.d, y.d, e) &&
           near(x.tx, y.tx, e) && near(x.ty, y.ty, e);
}
bool sameKey(const detail::ShapeKey& x, const detail::ShapeKey& y) {
    return x.kind == y.kind && x.offset == y.offset && x.size == y.size && x.radius == y.radius &&
           x.trigger == y.trigger && x.host == y.host && sameAffine(x.rel, y.rel);
}

struct Pose {
    b2Vec2 p;
    float angle;  // radians
};
// The world position is the world matrix's translation, so one walk up the parents gives both.
Pose poseOf(const SceneObject& o, const Affine& world) { return {{world.tx, world.ty}, o.rotation() * kDeg2Rad}; }

// From the world into the frame of a body at this pose.
Affine toFrame(const Pose& at) { return Affine::trs(fromB2(at.p), at.angle * kRad2Deg, {1, 1}).inverse(); }

float angleDelta(float target, float current) { return std::remainder(target - current, 2 * b2_pi); }

// A placement; Box2D pairs the body's fixtures again first thing in its next step.
void place(b2Body& body, b2Vec2 p, float angle) {
    body.SetTransform(p, angle);
    be().pairsPending = true;
}

b2BodyType bodyTypeOf(BodyType t) {
    switch (t) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

// Moves a kinematic body onto its object's pose, plus its own motion, over the step by velocity,
// so the sweep is seen by continuous collision; a far jump is a placement and is made at once.
void follow(b2Body& body, const Pose& pose, b2Vec2 ownVelocity, float ownAngular, float dt) {
    b2Vec2 d = pose.p - body.GetPosition();
    float da = angleDelta(pose.angle, body.GetAngle());
    if (d.Length() > Physics2D::kTeleportDistance || std::fabs(da) > Physics2D::kTeleportAngle * kDeg2Rad) {
        place(body, pose.p, pose.angle);
        d.SetZero();
        da = 0;
    }
    body.SetLinearVelocity((1.0f / dt) * d + ownVelocity);
    body.SetAngularVelocity(da / dt + ownAngular);
}

b2Body* makeBody(b2World& w, b2BodyType type, const Pose& at) {
    b2BodyDef def;
    def.type = type;
    def.position = at.p;
    def.angle = at.angle;
    return w.CreateBody(&def);
}


void buildFixture(ColliderState& cs, const detail::ShapeKey& k) {
    b2FixtureDef def;
    def.density = kDensity;
    def.friction = kFriction;
    def.restitution = kRestitution;
    def.isSensor = k.trigger;
    def.userData.pointer = userData(cs);
    if (k.kind == Collider2D::Shape::Box) {
        Vec2 h = k.size * 0.5f;
        Vec2 e1 = k.rel.applyVector({k.size.x, 0}), e2 = k.rel.applyVector({0, k.size.y});
        float area = std::fabs(e1.x * e2.y - e1.y * e2.x);
        if (e1.length() < kMinExtent || e2.length() < kMinExtent || area < kMinExtent * kMinExtent) return;
        b2Vec2 pts[4];
        const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
        for (int i = 0; i < 4; ++i) pts[i] = toB2(k.rel.apply(k.offset + corners[i]));
        b2PolygonShape poly;
        poly.Set(pts, 4);
        def.shape = &poly;
        cs.fixture = k.host->CreateFixture(&def);
    } else {
        Vec2 s = k.rel.scale();
        float r = k.radius * std::max(std::fabs(s.x), std::fabs(s.y));
        if (!(r >= kMinExtent)) return;
        b2CircleShape circle;
        circle.m_p = toB2(k.rel.apply(k.offset));
        circle.m_radius = r;
        def.shape = &circle;
        cs.fixture = k.host->CreateFixture(&def);
    }
    if (cs.carrier) cs.carrier->massDirty = true;
    // Box2D pairs a new fixture first thing in its next step.
    be().pairsPending = true;
}

}  // namespace

void syncBody(b2World& w, BodyState& s, float dt) {
    Rigidbody2D& rb = *s.rb;
    s.world = rb.gameObject()->worldMatrix();
    const Pose pose = poseOf(*rb.gameObject(), s.world);
    s.angle = pose.angle;
    s.toBody = toFrame(pose);
    const b2Vec2 v = toB2(rb.velocity);
    const float av = rb.angularVelocity * kDeg2Rad;
    if (!s.body) {
        s.body = makeBody(w, bodyTypeOf(rb.bodyType), pose);
        s.type = rb.bodyType;
        s.fixedRotation = !rb.freezeRotation;  // forces the update below
        s.bullet = !rb.bullet;
        s.massDirty = true;
        if (rb.isDynamic()) {
            s.body->SetLinearVelocity(v);
            s.body->SetAngularVelocity(av);
        }
        s.seenVelocity = rb.velocity;
        s.seenAngular = rb.angularVelocity;
    }
    b2Body& b = *s.body;
    if (s.type != rb.bodyType) {
        b.SetType(bodyTypeOf(rb.bodyType));
        s.type = rb.bodyType;
        s.massDirty = true;
        // Pushes queued while dynamic go with the change; a push made after it waits for this step.
        if (rb.bodyType != BodyType::Dynamic) {
            s.impulse.SetZero();
            s.force.SetZero();
        }
        // Whatever the body had as a follower or a faller, it starts from its own fields.
        s.seenVelocity = {NAN, NAN};
        s.seenAngular = NAN;
    }
    if (s.fixedRotation != rb.freezeRotation) {
        b.SetFixedRotation(rb.freezeRotation);
        s.fixedRotation = rb.freezeRotation;
        s.massDirty = true;
    }
    if (s.bullet != rb.bullet) {
        b.SetBullet(rb.bullet);
        s.bullet = rb.bullet;
    }
    if (s.mass != rb.mass) {
        s.mass = rb.mass;
        s.massDirty = true;
    }
    b.SetGravityScale(rb.gravityScale);
    switch (rb.bodyType) {
        case BodyType::Kinematic:
            follow(b, pose, v, av, dt);
            break;
        case BodyType::Static:
            if (b.GetPosition().x != pose.p.x || b.GetPosition().y != pose.p.y || b.GetAngle() != pose.angle)
                place(b, pose.p, pose.angle);
            break;
        case BodyType::Dynamic:
            // Moved by game code (or by a moving parent): jump there.
            if ((pose.p - b.GetPosition()).Length() > kMoveTolerance || std::fabs(angleDelta(pose.angle, b.GetAngle())) > kMoveTolerance)
                place(b, pose.p, pose.angle);
            if (!(rb.velocity == s.seenVelocity)) b.SetLinearVelocity(v);
            // Frozen: nothing turns it, not even its own field.
            if (rb.freezeRotation) b.SetAngularVelocity(0);
            else if (rb.angularVelocity != s.seenAngular) b.SetAngularVelocity(av);
            break;
    }
}

void applyPushes(BodyState& s, float dt) {
    if (!s.body || s.type != BodyType::Dynamic) return;
    if (s.impulse.x != 0 || s.impulse.y != 0) s.body->ApplyLinearImpulseToCenter(s.impulse, true);
    // A force acts over this one step.
    if (s.force.x != 0 || s.force.y != 0) s.body->ApplyLinearImpulseToCenter(dt * s.force, true);
    s.impulse.SetZero();
    s.force.SetZero();
}

void applyMass(BodyState& s) {
    if (!s.massDirty || !s.body) return;
    s.massDirty = false;
    if (s.type != BodyType::Dynamic) return;
    b2Body& b = *s.body;
    b.ResetMassData();  // from the fixtures' areas (density 1)
    b2MassData md;
    b.GetMassData(&md);
    // A mass of zero or less (bad data) would make the body immovable or explode.
    const float m = s.rb->mass > kMinMass ? s.rb->mass : kMinMass;
    if (b.GetFixtureList() && md.mass > 0) {
        // Same shape of inertia, scaled to the authored mass. Box2D wants the inertia about the
        // body origin and asserts that the part about the centre stays positive; a thin collider
        // far from the origin cancels out in floats, so that part gets a floor.
        const float c2 = b2Dot(md.center, md.center);
        const float aboutCentre = std::max((md.I - md.mass * c2) * (m / md.mass), kInertiaFloor * m);
        md.mass = m;
        md.I = aboutCentre + m * c2;
    } else {
        md = {};
        md.mass = m;
        md.I = kShapelessInertia * m;
    }
    b.SetMassData(&md);
}

void destroyFixture(ColliderState& cs) {
    if (!cs.fixture) return;
    cs.fixture->GetBody()->DestroyFixture(cs.fixture);
    cs.fixture = nullptr;
    if (cs.carrier) cs.carrier->massDirty = true;
}


void syncCollider(b2World& w, ColliderState& cs, float dt) {
    Collider2D& c = *cs.col;
    SceneObject& o = *c.gameObject();
    Rigidbody2D* rb = c.attachedRigidbody();
    BodyState* carrier = rb ? detail::Access::body(*rb) : nullptr;
    if (carrier && !carrier->body) carrier = nullptr;
    if (carrier != cs.carrier) {
        destroyFixture(cs);
        cs.carrier = carrier;
    }
    b2Body* host;
    // The collider's object in the world and the way into its host's frame (the carrier's as its
    // body read them).
    Affine world, toHost;
    if (carrier) {
        if (cs.ownBody) {
            w.DestroyBody(cs.ownBody);  // its fixture goes with it
            cs.ownBody = nullptr;
            cs.fixture = nullptr;
        }
        host = carrier->body;
        world = rb->gameObject() == &o ? carrier->world : o.worldMatrix();
        toHost = carrier->toBody;
    } else {
        world = o.worldMatrix();
        const Pose hp = poseOf(o, world);
        if (!cs.ownBody) cs.ownBody = makeBody(w, b2_kinematicBody, hp);
        follow(*cs.ownBody, hp, {0, 0}, 0, dt);
        host = cs.ownBody;
        toHost = toFrame(hp);
    }

    detail::ShapeKey k;
    k.kind = c.shape();
    // The kind is fixed when the collider is made, so the cast holds.
    if (k.kind == Collider2D::Shape::Box) k.size = static_cast<const BoxCollider2D&>(c).size;
    else k.radius = static_cast<const CircleCollider2D&>(c).radius;
    k.offset = c.offset;
    k.trigger = c.isTrigger;
    k.host = host;
    k.rel = toHost * world;
    if (!cs.builtOnce || !sameKey(k, cs.built)) {
        destroyFixture(cs);
        cs.built = k;
        cs.builtOnce = true;
        buildFixture(cs, k);
        if (!cs.fixture)
            log::warning("collider on \"" + o.path() + "\" is too small to collide (size after scaling)");
        cs.layer = o.layer;
    }
    if (cs.layer != o.layer) {
        cs.layer = o.layer;
        if (cs.fixture) cs.fixture->Refilter();
    }
}

void writeBack(BodyState& s) {
    if (!s.body) return;
    Rigidbody2D& rb = *s.rb;
    SceneObject& o = *rb.gameObject();
    const bool moves = s.type == BodyType::Dynamic ||
                       (s.type == BodyType::Kinematic && (rb.velocity.x != 0 || rb.velocity.y != 0 || rb.angularVelocity != 0));
    if (moves) {
        b2Vec2 p = s.body->GetPosition();
        o.setPosition({p.x, p.y, o.position().z});
        o.setRotation(s.body->GetAngle() * kRad2Deg);
    }
    if (s.type == BodyType::Dynamic) {
        rb.velocity = fromB2(s.body->GetLinearVelocity());
        rb.angularVelocity = s.body->GetAngularVelocity() * kRad2Deg;
    }
    s.seenVelocity = rb.velocity;
    s.seenAngular = rb.angularVelocity;
}

}  // namespace physics::backend

}  // namespace sw
