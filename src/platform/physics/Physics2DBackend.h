// Inside the physics module only (no file outside src/platform/physics includes it): the Box2D
// side of bodies and colliders, the one world, the step's contacts and the solver's numbers.
#pragma once
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Room.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/Engine.h"

namespace sw {

class SceneObject;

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
    // The object's world matrix and turn (radians) as this step read them: nothing moves objects
    // while bodies and colliders are synced, so the colliders on the body read these.
    Affine world;
    float angle = 0;
    // From the world into the body's frame (its position and turn, no scale), for its colliders.
    Affine toBody;
    // While the body is a kinematic follower touching nothing: its tie to the hub (Physics2DTies.cpp).
    b2Joint* tie = nullptr;
};

// What a fixture was built from; a change rebuilds it.
struct ShapeKey {
    Collider2D::Shape kind = Collider2D::Shape::Box;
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
    // Without a rigid body the collider follows its object on a kinematic body of its own, tied to
    // the hub while it touches nothing.
    b2Body* ownBody = nullptr;
    b2Joint* tie = nullptr;
    BodyState* carrier = nullptr;
    ShapeKey built;
    bool builtOnce = false;  // `built` holds a shape (which may have been too small to make)
    int layer = 0;
};

// The module's way to the backend record a live component points at.
struct Access {
    static BodyState* body(const Rigidbody2D& rb) { return rb.state_; }
    static ColliderState* collider(const Collider2D& c) { return c.state_; }
};

}  // namespace detail

namespace physics::backend {

using detail::BodyState;
using detail::ColliderState;

// Solver iterations per step (Box2D's recommended pair).
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Every fixture: density 1 (the authored mass rescales it), fixed friction, no bounce.
constexpr float kDensity = 1.0f;
constexpr float kFriction = 0.4f;
constexpr float kRestitution = 0.0f;
// Below this a shape degenerates in Box2D (world units).
constexpr float kMinExtent = 4 * b2_linearSlop;
// A dynamic body whose object is further than this from it (world units, radians) was moved by game code.
constexpr float kMoveTolerance = 1e-4f;
// The smallest mass a body is given (bad data would make it immovable or explode), the floor of
// its rotational inertia about the centre per unit of mass, and the inertia per unit of mass of a
// body without fixtures.
constexpr float kMinMass = 1e-4f;
constexpr float kInertiaFloor = 1e-4f;
constexpr float kShapelessInertia = 0.05f;

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

// A fixture carries its collider's record in Box2D's pointer-sized user data.
inline uintptr_t userData(ColliderState& cs) { return reinterpret_cast<uintptr_t>(&cs); }
inline ColliderState* stateOf(b2Fixture* f) {
    return f ? reinterpret_cast<ColliderState*>(f->GetUserData().pointer) : nullptr;
}

// The step's contacts, held by handle until delivery.
struct ContactRecord {
    Ref<Collider2D> a, b;
    bool trigger = false;
    Vec2 point;
    Vec2 normal;   // from a towards b
    Vec2 relative; // b's velocity minus a's at the point
};

inline uint64_t key(const Collider2D& c) { return uint64_t(c.slotId().index) << 32 | c.slotId().gen; }
inline std::pair<uint64_t, uint64_t> pairKey(const Collider2D& a, const Collider2D& b) {
    return std::minmax(key(a), key(b));
}

class Filter final : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
};

class Listener final : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
};

// A tie's joint goes with either of its bodies: its record forgets it.
class Goodbye final : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}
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
    // The backend records, owned here; a component holds a pointer to its own while it is live.
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::vector<std::unique_ptr<ColliderState>> colliders;
    // The records of disabled components, kept for them (a knife in the hand is disabled, thrown
    // it is enabled), and the records of removed ones, for any component's next attach.
    std::vector<std::unique_ptr<BodyState>> parkedBodies, spareBodies;
    std::vector<std::unique_ptr<ColliderState>> parkedColliders, spareColliders;
    Matrix matrix;
    bool settingsLoaded = false;
    // Sorted; room for the pairs of a crowded target is made once, so ignoring one in a frame
    // allocates nothing.
    std::vector<std::pair<uint64_t, uint64_t>> ignored = withRoom<std::pair<uint64_t, uint64_t>>(512);
    // The step's contacts and those being delivered trade storage each step; both start with room
    // for a crowded step, so a step never grows them in steady play. Kept from step to step too:
    // the components of one side.
    std::vector<ContactRecord> contacts = withRoom<ContactRecord>(256);
    std::vector<ContactRecord> delivering = withRoom<ContactRecord>(256);
    std::vector<Ref<Component>> receivers = withRoom<Ref<Component>>(64);
    Filter filter;
    Listener listener;
    Goodbye goodbye;
    // The body without fixtures that followers touching nothing are tied to, so they make one island
    // (Physics2DTies.cpp); made when two are, dropped when none is.
    b2Body* hub = nullptr;
    bool tying = true;
    // Fixtures were made or bodies placed since the last step: Box2D pairs them first thing in its
    // next step.
    bool pairsPending = false;
    PhysicsSystem system;
    bool stepping = false;
};

// Never destroyed: components may go during static teardown.
Backend& be();

// Settings (Physics2DSettings.cpp).
bool parseSettings(const Json& doc, const std::string& file, std::vector<std::string>& problems, Matrix& out);
void refilterAll();
void ensureSettings();
b2World& ensureWorld();

// The step (Physics2DSync.cpp): bodies and colliders follow their components, pushes and masses
// are applied, dynamic poses written back.
void syncBody(b2World& w, BodyState& s, float dt);
void syncCollider(b2World& w, ColliderState& cs, float dt);
void applyMass(BodyState& s);
void applyPushes(BodyState& s, float dt);
void writeBack(BodyState& s);
void destroyFixture(ColliderState& cs);

// Before Box2D's step, after the bodies are synced (Physics2DTies.cpp): kinematic followers that
// touch nothing are tied to the hub, the others untied.
void tieFollowers(b2World& w);

// Delivery of one buffered contact to both sides (Physics2DContacts.cpp).
void deliver(const ContactRecord& r);

// The module "physics" and the "Settings/Physics" check (Physics2D.cpp).
void addModule();

}  // namespace physics::backend
}  // namespace sw
