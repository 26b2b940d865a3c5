// Scene set-up shared by the physics tests: bodies, colliders and a component that records contacts.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/World.h"

namespace swtest {

// Writes down every contact its object hears about; optional reactions run inside the callback.
class ContactLog : public sw::Component {
public:
    // A copy of the contact that outlives the callback. The other object is held as an ObjRef,
    // which tests false once that object is destroyed, so a test can still inspect the hit after a
    // removal.
    struct Hit {
        sw::ObjRef other;
        sw::Collider2D* own = nullptr;  // compared only, never followed
        sw::Collider2D* otherCollider = nullptr;
        sw::Vec2 point, normal, relativeVelocity;
    };
    std::vector<Hit> collisions;
    std::vector<sw::ObjRef> triggers;
    std::function<void(const sw::Collision2D&)> onHit;
    std::function<void(sw::Collider2D&)> onTrigger;

    void onCollisionEnter(const sw::Collision2D& c) override {
        // Recorded before the reaction runs, since the reaction may destroy or disable the other
        // side and c.otherObject could then no longer be read.
        collisions.push_back({sw::ObjRef(c.otherObject), c.collider, c.otherCollider, c.point, c.normal, c.relativeVelocity});
        if (onHit) onHit(c);
    }
    void onTriggerEnter(sw::Collider2D& other) override {
        triggers.push_back(sw::ObjRef(other.gameObject()));
        if (onTrigger) onTrigger(other);
    }
};

struct PhysicsWorld : ::testing::Test {
    sw::log::Capture logs;
    void SetUp() override {
        sw::log::setQuiet(true);
        // Engine and physics are both reset before and after each test, so no scene object, body
        // or changed physics setting leaks into the next one.
        sw::engine::reset();
        sw::Physics2D::reset();
    }
    void TearDown() override {
        sw::engine::reset();
        sw::Physics2D::reset();
    }

    // The position is local: world coordinates for a root object, but an offset from the parent
    // when one is given.
    static sw::SceneObject* object(const std::string& name, sw::Vec2 pos, sw::SceneObject* parent = nullptr) {
        sw::SceneObject* o = sw::world().create(name, parent);
        o->setLocalPosition(pos);
        return o;
    }
    // Gravity is off unless asked for, so a velocity set by a test stays constant and distances
    // are simply speed times time.
    static sw::Rigidbody2D* body(sw::SceneObject* o, sw::BodyType type, float gravityScale = 0) {
        auto* rb = o->addComponent<sw::Rigidbody2D>();
        rb->bodyType = type;
        rb->gravityScale = gravityScale;
        return rb;
    }
    static sw::BoxCollider2D* box(sw::SceneObject* o, sw::Vec2 size, bool trigger = false) {
        auto* c = o->addComponent<sw::BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    static sw::CircleCollider2D* circle(sw::SceneObject* o, float radius, bool trigger = false) {
        auto* c = o->addComponent<sw::CircleCollider2D>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    // Steps physics directly, without the frame loop; 80 steps make one second.
    static void steps(int n) {
        for (int i = 0; i < n; ++i) sw::Physics2D::step();
    }
    static int layer(const char* name) { return sw::layers::id(name); }
};

}  // namespace swtest
