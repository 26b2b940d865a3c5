#include "platform/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsLink.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/AssetCheck.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Modules.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"

namespace sw {

static_assert(Physics2D::kFixedStep == Time::fixedDeltaTime, "the frame loop steps physics at its own rate");

namespace detail {

// Box2D's side of one Rigidbody2D; lives while the component is live.
struct BodyState {
    Rigidbody2D* rb = nullptr;
    b2Body* body = nullptr;
    BodyType type = BodyType::Dynamic;
    bool fixedRotation = false;
    bool bullet = false;
    float mass = 0;
    bool massDirty = true;
    // The fields as the last step left them: a difference is a write by game code.
    Vec2 seenVelocity;
    float seenAngular = 0;
    // Pushes queued for the next step (world units × mass / s, and force units).
    b2Vec2 impulse{0, 0};
    b2Vec2 force{0, 0};
};

// What a fixture was built from; a change rebuilds it.
struct ShapeKey {
    int kind = -1;  // 0 box, 1 circle
    Vec2 offset, size;
    float radius = 0;
    bool trigger = false;
    Affine rel;  // collider object space -> host body space
    b2Body* host = nullptr;
};

// Box2D's side of one Collider2D; lives while the component is live.
struct ColliderState {
    Collider2D* col = nullptr;
    b2Fixture* fixture = nullptr;
    // Without a rigid body the collider follows its object on a kinematic body of its own.
    b2Body* ownBody = nullptr;
    BodyState* carrier = nullptr;
    ShapeKey built;
    bool builtOnce = false;  // `built` holds a shape (which may have been too small to make)
    int layer = 0;
};

}  // namespace detail

namespace {
using detail::BodyState;
using detail::ColliderState;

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

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

// The step's contacts, held by handle until delivery.
struct ContactRecord {
    Ref<Collider2D> a, b;
    bool trigger = false;
    Vec2 point;
    Vec2 normal;   // from a towards b
    Vec2 relative; // b's velocity minus a's at the point
};

uint64_t key(const Collider2D& c) { return uint64_t(c.slotId().index) << 32 | c.slotId().gen; }
std::pair<uint64_t, uint64_t> pairKey(const Collider2D& a, const Collider2D& b) {
    return std::minmax(key(a), key(b));
}

ColliderState* stateOf(b2Fixture* f) {
    return f ? reinterpret_cast<ColliderState*>(f->GetUserData().pointer) : nullptr;
}

class Filter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
};

class Listener final : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
};

class PhysicsSystem final : public System {
public:
    const char* name() const override { return "physics"; }
    void fixedStep(float dt) override { Physics2D::step(dt); }
    void shutdown() override { Physics2D::reset(); }
};

struct Matrix {
    std::array<uint32_t, Physics2D::kMaxLayers> rows;
    Vec2 gravity{0, -9.81f};
    Matrix() { rows.fill(~0u); }
};

struct Backend {
    std::unique_ptr<b2World> world;
    std::vector<BodyState*> bodies;
    std::vector<ColliderState*> colliders;
    Matrix matrix;
    bool settingsLoaded = false;
    std::set<std::pair<uint64_t, uint64_t>> ignored;
    std::vector<ContactRecord> contacts;
    Filter filter;
    Listener listener;
    PhysicsSystem system;
    bool stepping = false;
};

Backend& be() {
    static Backend* b = new Backend();  // never destroyed: components may go during static teardown
    return *b;
}

bool Filter::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    ColliderState* a = stateOf(fa);
    ColliderState* b = stateOf(fb);
    if (!a || !b) return false;
    if (!Physics2D::layersCollide(a->layer, b->layer)) return false;
    return !be().ignored.contains(pairKey(*a->col, *b->col));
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

// ---- settings ---------------------------------------------------------------------------

bool parseSettings(const Json& doc, const std::string& file, std::vector<std::string>& problems, Matrix& out) {
    size_t before = problems.size();
    PhysicsSettings s;
    std::string err;
    if (!fromJson(doc, s, err, file)) {
        problems.push_back(file + ": " + err);
        return false;
    }
    const auto& names = layers::all();
    if (!s.layers.empty() && s.layers != names)
        problems.push_back(file + ": layers: the list differs from the game's layers (" + std::to_string(names.size()) + " names)");
    if (int(names.size()) > Physics2D::kMaxLayers)
        problems.push_back(file + ": layers: at most " + std::to_string(Physics2D::kMaxLayers) + " layers");
    for (size_t i = 0; i < s.layers.size(); ++i) {
        if (s.layers[i].empty()) problems.push_back(file + ": layers[" + std::to_string(i) + "]: empty name");
        for (size_t j = 0; j < i; ++j)
            if (s.layers[j] == s.layers[i]) problems.push_back(file + ": layers: \"" + s.layers[i] + "\" twice");
    }
    if (!std::isfinite(s.gravity.x) || !std::isfinite(s.gravity.y)) problems.push_back(file + ": gravity: not a number");

    Matrix m;
    m.gravity = s.gravity;
    std::array<bool, Physics2D::kMaxLayers> hasRow{};
    for (size_t i = 0; i < s.collisions.size(); ++i) {
        const auto& row = s.collisions[i];
        const std::string where = file + ": collisions[" + std::to_string(i) + "]";
        int a = layers::id(row.layer);
        if (a < 0 || a >= Physics2D::kMaxLayers) {
            problems.push_back(where + ".layer: unknown layer \"" + row.layer + "\"");
            continue;
        }
        if (hasRow[a]) problems.push_back(where + ".layer: a second row for \"" + row.layer + "\"");
        hasRow[a] = true;
        uint32_t bits = 0;
        for (const auto& other : row.collidesWith) {
            int b = layers::id(other);
            if (b < 0 || b >= Physics2D::kMaxLayers) problems.push_back(where + ".collidesWith: unknown layer \"" + other + "\"");
            else bits |= 1u << b;
        }
        m.rows[a] = bits;
    }
    // The matrix is symmetric by construction below; an authored one-sided entry is a mistake.
    for (int a = 0; a < Physics2D::kMaxLayers; ++a)
        for (int b = a + 1; b < Physics2D::kMaxLayers; ++b) {
            if (!hasRow[a] || !hasRow[b]) continue;
            bool ab = m.rows[a] >> b & 1u, ba = m.rows[b] >> a & 1u;
            if (ab != ba)
                problems.push_back(file + ": collisions: \"" + layers::name(ab ? a : b) + "\" lists \"" +
                                   layers::name(ab ? b : a) + "\" but not the other way round");
        }
    if (problems.size() != before) return false;
    out = m;
    return true;
}

void refilterAll() {
    if (!be().world) return;
    for (ColliderState* cs : be().colliders)
        if (cs->fixture) cs->fixture->Refilter();
}

void ensureSettings() {
    if (be().settingsLoaded) return;
    be().settingsLoaded = true;
    Physics2D::loadSettings();
}

b2World& ensureWorld() {
    Backend& B = be();
    ensureSettings();
    if (!B.world) {
        B.world = std::make_unique<b2World>(toB2(B.matrix.gravity));
        B.world->SetContactFilter(&B.filter);
        B.world->SetContactListener(&B.listener);
        // Few bodies: sleeping would only hide moves made by game code.
        B.world->SetAllowSleeping(false);
        B.world->SetContinuousPhysics(true);
    }
    return *B.world;
}

// ---- the step ---------------------------------------------------------------------------

struct Pose {
    b2Vec2 p;
    float angle;  // radians
};
Pose poseOf(const SceneObject& o) {
    Vec3 p = o.position();
    return {{p.x, p.y}, o.rotation() * kDeg2Rad};
}

float angleDelta(float target, float current) { return std::remainder(target - current, 2 * b2_pi); }

b2BodyType toB2(BodyType t) {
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
        body.SetTransform(pose.p, pose.angle);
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

void syncBody(b2World& w, BodyState& s, float dt) {
    Rigidbody2D& rb = *s.rb;
    const Pose pose = poseOf(*rb.gameObject());
    const b2Vec2 v = toB2(rb.velocity);
    const float av = rb.angularVelocity * kDeg2Rad;
    if (!s.body) {
        s.body = makeBody(w, toB2(rb.bodyType), pose);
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
        b.SetType(toB2(rb.bodyType));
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
                b.SetTransform(pose.p, pose.angle);
            break;
        case BodyType::Dynamic:
            // Moved by game code (or by a moving parent): jump there.
            if ((pose.p - b.GetPosition()).Length() > 1e-4f || std::fabs(angleDelta(pose.angle, b.GetAngle())) > 1e-4f)
                b.SetTransform(pose.p, pose.angle);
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
    const float m = s.rb->mass > 1e-4f ? s.rb->mass : 1e-4f;
    if (b.GetFixtureList() && md.mass > 0) {
        // Same shape of inertia, scaled to the authored mass. Box2D wants the inertia about the
        // body origin and asserts that the part about the centre stays positive; a thin collider
        // far from the origin cancels out in floats, so that part gets a floor.
        const float c2 = b2Dot(md.center, md.center);
        const float aboutCentre = std::max((md.I - md.mass * c2) * (m / md.mass), 1e-4f * m);
        md.mass = m;
        md.I = aboutCentre + m * c2;
    } else {
        md = {};
        md.mass = m;
        md.I = 0.05f * m;
    }
    b.SetMassData(&md);
}

void destroyFixture(ColliderState& cs) {
    if (!cs.fixture) return;
    cs.fixture->GetBody()->DestroyFixture(cs.fixture);
    cs.fixture = nullptr;
    if (cs.carrier) cs.carrier->massDirty = true;
}

void buildFixture(ColliderState& cs, const detail::ShapeKey& k) {
    b2FixtureDef def;
    def.density = 1;
    def.friction = 0.4f;
    def.restitution = 0;
    def.isSensor = k.trigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&cs);
    // Below this a shape degenerates in Box2D (world units).
    constexpr float kMinExtent = 4 * b2_linearSlop;
    if (k.kind == 0) {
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
}

void syncCollider(b2World& w, ColliderState& cs, float dt) {
    Collider2D& c = *cs.col;
    SceneObject& o = *c.gameObject();
    Rigidbody2D* rb = c.attachedRigidbody();
    BodyState* carrier = rb ? Physics2D::bodyState(*rb) : nullptr;
    if (carrier && !carrier->body) carrier = nullptr;
    if (carrier != cs.carrier) {
        destroyFixture(cs);
        cs.carrier = carrier;
    }
    b2Body* host;
    const SceneObject* hostObj;
    if (carrier) {
        if (cs.ownBody) {
            w.DestroyBody(cs.ownBody);  // its fixture goes with it
            cs.ownBody = nullptr;
            cs.fixture = nullptr;
        }
        host = carrier->body;
        hostObj = rb->gameObject();
    } else {
        const Pose pose = poseOf(o);
        if (!cs.ownBody) cs.ownBody = makeBody(w, b2_kinematicBody, pose);
        follow(*cs.ownBody, pose, {0, 0}, 0, dt);
        host = cs.ownBody;
        hostObj = &o;
    }

    detail::ShapeKey k;
    if (auto* box = dynamic_cast<BoxCollider2D*>(&c)) {
        k.kind = 0;
        k.size = box->size;
    } else if (auto* circle = dynamic_cast<CircleCollider2D*>(&c)) {
        k.kind = 1;
        k.radius = circle->radius;
    }
    k.offset = c.offset;
    k.trigger = c.isTrigger;
    k.host = host;
    const Pose hp = poseOf(*hostObj);
    k.rel = Affine::trs(fromB2(hp.p), hp.angle * kRad2Deg, {1, 1}).inverse() * o.worldMatrix();
    if (!cs.builtOnce || !sameKey(k, cs.built)) {
        destroyFixture(cs);
        cs.built = k;
        cs.builtOnce = true;
        if (k.kind >= 0) {
            buildFixture(cs, k);
            if (!cs.fixture)
                log::warning("collider on \"" + o.path() + "\" is too small to collide (size after scaling)");
        }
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

void deliver(const ContactRecord& r) {
    if (!bothLive(r) || Physics2D::isIgnoringCollision(*r.a.get(), *r.b.get())) return;
    std::vector<Ref<Component>> list;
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

}  // namespace

// ---- public interface -------------------------------------------------------------------

bool Physics2D::applySettings(const Json& doc, const std::string& file, std::vector<std::string>& problems) {
    Backend& B = be();
    B.settingsLoaded = true;
    Matrix m;
    bool ok = parseSettings(doc, file, problems, m);
    B.matrix = ok ? m : Matrix{};
    if (B.world) B.world->SetGravity(toB2(B.matrix.gravity));
    refilterAll();
    return ok;
}

bool Physics2D::loadSettings(const std::string& assetPath) {
    std::string err;
    const Json* doc = assets::json(assetPath, &err);
    std::vector<std::string> problems;
    bool ok;
    if (!doc) {
        problems.push_back(err);
        be().matrix = Matrix{};
        be().settingsLoaded = true;
        ok = false;
    } else {
        ok = applySettings(*doc, assetPath, problems);
    }
    for (auto& p : problems) log::error(p);
    if (!ok) log::error("physics settings: every layer collides with every layer, gravity (0, -9.81)");
    return ok;
}

int Physics2D::nameToLayer(const std::string& name) {
    int id = layers::id(name);
    if (id < 0) log::warning("unknown physics layer \"" + name + "\"");
    return id;
}

const std::string& Physics2D::layerToName(int layer) { return layers::name(layer); }

void Physics2D::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) {
        log::warning("setLayerCollision: no layer " + std::to_string(a < 0 || a >= kMaxLayers ? a : b));
        return;
    }
    ensureSettings();
    auto& rows = be().matrix.rows;
    if (collide) {
        rows[a] |= 1u << b;
        rows[b] |= 1u << a;
    } else {
        rows[a] &= ~(1u << b);
        rows[b] &= ~(1u << a);
    }
    refilterAll();
}

bool Physics2D::layersCollide(int a, int b) {
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return false;
    ensureSettings();
    const auto& rows = be().matrix.rows;
    return (rows[a] >> b & 1u) && (rows[b] >> a & 1u);
}

Vec2 Physics2D::gravity() {
    ensureSettings();
    return be().matrix.gravity;
}

void Physics2D::setGravity(Vec2 g) {
    ensureSettings();
    be().matrix.gravity = g;
    if (be().world) be().world->SetGravity(toB2(g));
}

void Physics2D::ignoreCollision(const Collider2D& a, const Collider2D& b, bool ignore) {
    if (&a == &b) return;
    auto k = pairKey(a, b);
    auto& set = be().ignored;
    if (ignore ? !set.insert(k).second : set.erase(k) == 0) return;
    // Contacts in progress are looked at again at the next step.
    for (const Collider2D* c : {&a, &b})
        if (ColliderState* cs = colliderState(*c); cs && cs->fixture) cs->fixture->Refilter();
}

bool Physics2D::isIgnoringCollision(const Collider2D& a, const Collider2D& b) {
    return be().ignored.contains(pairKey(a, b));
}

void Physics2D::step(float dt) {
    Backend& B = be();
    // A contact callback asking for a step would re-enter the delivery.
    if (B.stepping || dt <= 0) return;
    if (!B.world && B.bodies.empty() && B.colliders.empty()) return;
    B.stepping = true;
    b2World& w = ensureWorld();
    for (BodyState* s : B.bodies) syncBody(w, *s, dt);
    for (ColliderState* cs : B.colliders) syncCollider(w, *cs, dt);
    for (BodyState* s : B.bodies) {
        applyMass(*s);
        applyPushes(*s, dt);
    }
    B.contacts.clear();
    w.Step(dt, 8, 3);
    for (BodyState* s : B.bodies) writeBack(*s);
    auto found = std::move(B.contacts);
    B.contacts.clear();
    for (const ContactRecord& r : found) deliver(r);
    B.stepping = false;
}

void Physics2D::reset() {
    Backend& B = be();
    for (BodyState* s : B.bodies) s->body = nullptr;
    for (ColliderState* cs : B.colliders) {
        cs->fixture = nullptr;
        cs->ownBody = nullptr;
        cs->carrier = nullptr;
        cs->builtOnce = false;
    }
    B.world.reset();
    B.ignored.clear();
    B.contacts.clear();
    B.matrix = Matrix{};
    B.settingsLoaded = false;
}

detail::BodyState* Physics2D::bodyState(const Rigidbody2D& rb) { return rb.state_; }
detail::ColliderState* Physics2D::colliderState(const Collider2D& c) { return c.state_; }

int Physics2D::bodyCount() { return be().world ? be().world->GetBodyCount() : 0; }

int Physics2D::fixtureCount() {
    int n = 0;
    if (be().world)
        for (const b2Body* b = be().world->GetBodyList(); b; b = b->GetNext())
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

void Physics2D::attachBody(Rigidbody2D& rb) {
    if (rb.state_) return;
    rb.state_ = new BodyState();
    rb.state_->rb = &rb;
    be().bodies.push_back(rb.state_);
    engine::addSystem(&be().system);
}

void Physics2D::releaseBody(Rigidbody2D& rb) {
    BodyState* s = rb.state_;
    if (!s) return;
    Backend& B = be();
    // Fixtures die with the body; their colliders move to a body of their own at the next step.
    for (ColliderState* cs : B.colliders)
        if (cs->carrier == s) {
            cs->fixture = nullptr;
            cs->carrier = nullptr;
            cs->builtOnce = false;
        }
    if (s->body && B.world) B.world->DestroyBody(s->body);
    std::erase(B.bodies, s);
    delete s;
    rb.state_ = nullptr;
}

bool Physics2D::bodyPose(const Rigidbody2D& rb, Vec2& pos, float& deg) {
    if (!rb.state_ || !rb.state_->body) return false;
    pos = fromB2(rb.state_->body->GetPosition());
    deg = rb.state_->body->GetAngle() * kRad2Deg;
    return true;
}

void Physics2D::queueForce(Rigidbody2D& rb, Vec2 force, ForceMode2D mode) {
    BodyState* s = rb.state_;
    if (!s || !rb.isDynamic()) return;
    (mode == ForceMode2D::Impulse ? s->impulse : s->force) += toB2(force);
}

void Physics2D::attachCollider(Collider2D& c) {
    if (c.state_) return;
    c.state_ = new ColliderState();
    c.state_->col = &c;
    c.state_->layer = c.gameObject()->layer;
    be().colliders.push_back(c.state_);
    engine::addSystem(&be().system);
}

void Physics2D::releaseCollider(Collider2D& c) {
    ColliderState* cs = c.state_;
    if (!cs) return;
    Backend& B = be();
    if (B.world) {
        destroyFixture(*cs);
        if (cs->ownBody) B.world->DestroyBody(cs->ownBody);
    }
    std::erase(B.colliders, cs);
    delete cs;
    c.state_ = nullptr;
}

void Physics2D::forgetCollider(Collider2D& c) {
    releaseCollider(c);
    const uint64_t k = key(c);
    std::erase_if(be().ignored, [k](const auto& p) { return p.first == k || p.second == k; });
}

// The game binary starts physics with the other platform modules; tests get it on first use.
static const bool registered [[maybe_unused]] = [] {
    modules::add({"physics", 20,
                  [](const LaunchOptions&) {
                      be().settingsLoaded = true;
                      Physics2D::loadSettings();
                      engine::addSystem(&be().system);
                      return true;
                  },
                  [] {
                      engine::removeSystem(&be().system);
                      Physics2D::reset();
                  },
                  nullptr});
    assetcheck::add("Settings/Physics", [](const std::string& path, std::vector<std::string>& errors) {
        const Json* doc = assets::json(path);
        Matrix unused;
        return doc && parseSettings(*doc, path, errors, unused);
    });
    return true;
}();
const bool physics::link::physics2D = true;

}  // namespace sw
