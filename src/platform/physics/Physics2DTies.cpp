// Kinematic followers share one island. Box2D solves each group of bodies that touch as an island
// and reads the clock several times for each one; every follower that moves (the target, each
// stuck knife, each apple) was an island of its own. A follower that touches nothing is tied to
// one hub body without fixtures by a mouse joint of no force, stiffness or damping: that joint
// reads and writes the hub's velocity only, so the follower moves by the same bits. Followers with
// any contact stay untied, so every island with a contact holds the same bodies, built in the same
// order, as without the ties. The world never sleeps, so tied bodies share no sleep either.
#include "platform/physics/Physics2DBackend.h"

namespace sw {
namespace physics::backend {

namespace {

// A kinematic body with no contact, not even a pair whose boxes only overlap: nothing it could
// touch in the coming step.
bool tieable(const b2Body* b) { return b && b->GetType() == b2_kinematicBody && !b->GetContactList(); }

void setTie(b2World& w, b2Body* b, b2Joint*& tie, bool want) {
    if (want == (tie != nullptr)) return;
    if (!want) {
        w.DestroyJoint(tie);
        tie = nullptr;
        return;
    }
    Backend& B = be();
    if (!B.hub) {
        b2BodyDef def;
        def.type = b2_kinematicBody;
        B.hub = w.CreateBody(&def);
    }
    b2MouseJointDef def;  // no force, stiffness or damping
    def.bodyA = b;
    def.bodyB = B.hub;
    def.target = B.hub->GetPosition();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&tie);
    tie = w.CreateJoint(&def);
}

}  // namespace

void Goodbye::SayGoodbye(b2Joint* joint) {
    if (auto** tie = reinterpret_cast<b2Joint**>(joint->GetUserData().pointer)) *tie = nullptr;
}

void tieFollowers(b2World& w) {
    Backend& B = be();
    // Box2D pairs new fixtures and placed bodies first thing in its step; done here instead (its own
    // pass then finds nothing), every contact the step can touch is known before the ties are made.
    if (B.pairsPending) {
        const_cast<b2ContactManager&>(w.GetContactManager()).FindNewContacts();
        B.pairsPending = false;
    }
    int n = 0;
    if (B.tying) {
        for (const auto& s : B.bodies) n += tieable(s->body);
        for (const auto& cs : B.colliders) n += tieable(cs->ownBody);
    }
    // One follower is one island either way.
    const bool on = n >= 2;
    for (const auto& s : B.bodies) setTie(w, s->body, s->tie, on && tieable(s->body));
    for (const auto& cs : B.colliders) setTie(w, cs->ownBody, cs->tie, on && tieable(cs->ownBody));
    // Awake and alone, the hub would be an island itself.
    if (!on && B.hub) {
        w.DestroyBody(B.hub);
        B.hub = nullptr;
    }
}

}  // namespace physics::backend
}  // namespace sw
