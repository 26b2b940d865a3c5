// Flying knives are fast and thin: none may pass through a target or a stuck knife.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsWorld.h"

using namespace sw;
using swtest::ContactLog;

namespace {

constexpr Vec2 kKnife{0.3f, 1.2f};  // world units
constexpr float kRadius = 2;
constexpr Vec2 kCentre{0, 2};

struct Shot {
    float speed;  // world units/s
    float x;      // lane of the throw
};
std::ostream& operator<<(std::ostream& os, const Shot& s) { return os << s.speed << " u/s at x " << s.x; }

struct FastKnives : swtest::PhysicsWorld, ::testing::WithParamInterface<Shot> {
    SceneObject* target = nullptr;
    SceneObject* knife = nullptr;
    Rigidbody2D* rb = nullptr;
    ContactLog* knifeLog = nullptr;

    // A wooden target of radius 2 without a rigid body (it follows its object), turning.
    void makeTarget() {
        target = object("Target", kCentre);
        circle(target, kRadius);
    }
    void throwKnife(const Shot& s) {
        knife = object("Knife", {s.x, -6});
        knife->layer = layer("KnifeFire");
        rb = body(knife, BodyType::Dynamic);
        rb->freezeRotation = true;
        rb->velocity = {0, s.speed};
        box(knife, kKnife);
        knifeLog = knife->addComponent<ContactLog>();
    }
    // Steps with the target turning at `degPerSecond` until `done` or two seconds.
    template <class F>
    void fly(float degPerSecond, F done) {
        for (int i = 0; i < 160 && !done(); ++i) {
            target->setLocalRotation(target->localRotation() + degPerSecond * Physics2D::kFixedStep);
            Physics2D::step();
        }
    }
    // How deep the knife's upper edge is inside the target's circle (negative: outside).
    float depthInWood() const {
        Vec2 p = knife->position().xy();
        Vec2 nearest{std::clamp(kCentre.x, p.x - kKnife.x / 2, p.x + kKnife.x / 2), p.y + kKnife.y / 2};
        return kRadius - (nearest - kCentre).length();
    }
};

class StickInTurningTarget : public FastKnives {};

TEST_P(StickInTurningTarget, StopsAtTheRimAndTurnsWithTheTarget) {
    makeTarget();
    throwKnife(GetParam());
    float depth = 0;
    bool stuck = false;
    knifeLog->onHit = [&](const Collision2D& c) {
        // What the game does on wood: the knife becomes a kinematic child of the target.
        if (c.otherObject != target || stuck) return;
        stuck = true;
        depth = depthInWood();
        rb->bodyType = BodyType::Kinematic;
        rb->velocity = {0, 0};
        knife->setParent(target, true);
        knife->layer = layer("Thudted");
    };
    fly(360, [&] { return stuck; });
    ASSERT_TRUE(stuck) << "the knife passed the target";
    EXPECT_LT(depth, 0.05f);
    EXPECT_GT(depth, -0.05f);
    const Vec2 at = knife->position().xy();
    fly(360, [] { return false; });
    EXPECT_NEAR((knife->position().xy() - kCentre).length(), (at - kCentre).length(), 1e-3f) << "it turns on the rim";
    EXPECT_NEAR((rb->position() - knife->position().xy()).length(), 0.0f, 1e-3f);
    EXPECT_EQ(knifeLog->collisions.size(), 1u);
}
INSTANTIATE_TEST_SUITE_P(Physics, StickInTurningTarget,
                         ::testing::Values(Shot{30, 0}, Shot{45, 0.9f}, Shot{60, 0}, Shot{60, -1.6f}, Shot{60, 1.9f},
                                           Shot{150, 0.4f}));

class ClashWithStuckKnife : public FastKnives {};

// A stuck knife lying across the lane (0.3 thick along the throw) on a slowly turning target.
TEST_P(ClashWithStuckKnife, MeetsTheStuckKnifeBeforeCrossingIt) {
    makeTarget();
    SceneObject* stuck = object("Stuck", {2.6f, 0}, target);
    stuck->setLocalRotation(90);
    stuck->layer = layer("Thudted");
    body(stuck, BodyType::Kinematic);
    box(stuck, kKnife);
    throwKnife(GetParam());
    bool met = false;
    float overshoot = 0;
    knifeLog->onHit = [&](const Collision2D& c) {
        if (met) return;
        met = true;
        EXPECT_EQ(c.otherObject, stuck);
        // The knife's tip against the stuck knife's upper face.
        overshoot = knife->position().y + kKnife.y / 2 - (stuck->position().y + kKnife.x / 2);
        Physics2D::ignoreCollision(*c.collider, *c.otherCollider);
    };
    fly(-30, [&] { return met; });
    ASSERT_TRUE(met) << "the knife crossed the stuck knife";
    EXPECT_LT(overshoot, -kKnife.x + 0.05f) << "it was stopped at the lower face";
}
INSTANTIATE_TEST_SUITE_P(Physics, ClashWithStuckKnife,
                         ::testing::Values(Shot{45, 2.7f}, Shot{60, 2.3f}, Shot{60, 3.1f}, Shot{150, 2.7f}));

}  // namespace
