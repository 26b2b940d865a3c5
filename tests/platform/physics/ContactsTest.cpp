#include <gtest/gtest.h>

#include "PhysicsWorld.h"
#include "platform/core/Assert.h"

using namespace sw;
using swtest::ContactLog;

namespace {

struct Contacts : swtest::PhysicsWorld {
    // A dynamic 1x1 box at y 3 moving down at 10 units/s onto a 4x1 floor at y 0.
    SceneObject* mover = nullptr;
    SceneObject* floor = nullptr;
    Rigidbody2D* rb = nullptr;
    BoxCollider2D* moverBox = nullptr;
    BoxCollider2D* floorBox = nullptr;
    ContactLog* moverLog = nullptr;
    ContactLog* floorLog = nullptr;

    void build(bool floorIsTrigger) {
        mover = object("Mover", {0, 3});
        rb = body(mover, BodyType::Dynamic);
        rb->velocity = {0, -10};
        moverBox = box(mover, {1, 1});
        moverLog = mover->addComponent<ContactLog>();
        floor = object("Floor", {0, 0});
        floorBox = box(floor, {4, 1}, floorIsTrigger);
        floorLog = floor->addComponent<ContactLog>();
    }
};

TEST_F(Contacts, CollisionReachesBothObjectsAfterTheStep) {
    build(false);
    steps(40);
    ASSERT_EQ(moverLog->collisions.size(), 1u);
    ASSERT_EQ(floorLog->collisions.size(), 1u);
    const auto& m = moverLog->collisions[0];
    const auto& f = floorLog->collisions[0];
    EXPECT_EQ(m.other, ObjRef(floor));
    EXPECT_EQ(f.other, ObjRef(mover));
    EXPECT_EQ(m.own, moverBox);
    EXPECT_EQ(m.otherCollider, floorBox);
    EXPECT_EQ(f.own, floorBox);
    EXPECT_EQ(f.otherCollider, moverBox);
    // The meeting is the floor's top face; normals point from the other side towards the receiver.
    EXPECT_NEAR(m.point.y, 0.5f, 0.05f);
    EXPECT_NEAR(m.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(f.normal.y, -1.0f, 1e-3f);
    // Other minus own: the floor stands, the mover came down at 10.
    EXPECT_NEAR(m.relativeVelocity.y, 10.0f, 0.1f);
    EXPECT_NEAR(f.relativeVelocity.y, -10.0f, 0.1f);
    EXPECT_TRUE(moverLog->triggers.empty());
    // The mover rests on the floor and its object follows the body.
    EXPECT_NEAR(mover->position().y, 1.0f, 0.05f);
    EXPECT_NEAR(rb->velocity.y, 0.0f, 0.05f);
}

struct TriggerCase {
    bool trigger;
    size_t collisions, triggers;
    bool passesThrough;
};
class TriggerOrCollision : public Contacts, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerOrCollision, DeliversTheRightKindToBothSides) {
    const TriggerCase c = GetParam();
    build(c.trigger);
    steps(60);
    for (ContactLog* log : {moverLog, floorLog}) {
        EXPECT_EQ(log->collisions.size(), c.collisions);
        EXPECT_EQ(log->triggers.size(), c.triggers);
    }
    if (c.triggers) {
        EXPECT_EQ(moverLog->triggers[0], ObjRef(floor));
        EXPECT_EQ(floorLog->triggers[0], ObjRef(mover));
    }
    EXPECT_EQ(mover->position().y < -1.0f, c.passesThrough);
}
INSTANTIATE_TEST_SUITE_P(Physics, TriggerOrCollision,
                         ::testing::Values(TriggerCase{false, 1, 0, false}, TriggerCase{true, 0, 1, true}));

TEST_F(Contacts, IgnoredPairStopsOnlyThatPair) {
    build(false);
    // A second floor lower down, which the mover must still meet.
    SceneObject* low = object("Low", {0, -3});
    box(low, {4, 1});
    auto* lowLog = low->addComponent<ContactLog>();
    rb->gravityScale = 1;
    moverLog->onHit = [&](const Collision2D& c) {
        if (c.otherObject == floor) Physics2D::ignoreCollision(*c.collider, *c.otherCollider);
    };
    steps(160);
    EXPECT_TRUE(Physics2D::isIgnoringCollision(*moverBox, *floorBox));
    EXPECT_FALSE(Physics2D::isIgnoringCollision(*moverBox, *lowLog->gameObject()->getComponent<BoxCollider2D>()));
    EXPECT_EQ(floorLog->collisions.size(), 1u) << "the first touch is still reported";
    EXPECT_EQ(lowLog->collisions.size(), 1u);
    EXPECT_NEAR(mover->position().y, -2.0f, 0.05f) << "it fell through the ignored floor onto the low one";

    // Lifted back above the first floor, it keeps passing it.
    mover->setPosition({0, 3});
    rb->velocity = {0, -10};
    steps(160);
    EXPECT_EQ(floorLog->collisions.size(), 1u);
    EXPECT_NEAR(mover->position().y, -2.0f, 0.05f);

    // Resumed: the pair collides again.
    moverLog->onHit = nullptr;
    Physics2D::ignoreCollision(*moverBox, *floorBox, false);
    mover->setPosition({0, 3});
    rb->velocity = {0, -10};
    steps(160);
    EXPECT_EQ(floorLog->collisions.size(), 2u);
    EXPECT_NEAR(mover->position().y, 1.0f, 0.05f);
}

TEST_F(Contacts, DisabledColliderTakesNoPartAndNoPendingContact) {
    build(false);
    floorBox->setEnabled(false);
    steps(60);
    EXPECT_TRUE(moverLog->collisions.empty());
    EXPECT_LT(mover->position().y, -1.0f);

    // Re-enabled under a new fall, it collides again.
    floorBox->setEnabled(true);
    mover->setPosition({0, 3});
    rb->velocity = {0, -10};
    steps(60);
    EXPECT_EQ(moverLog->collisions.size(), 1u);
    EXPECT_EQ(floorLog->collisions.size(), 1u);
}

// Both sides of one contact: whatever the first receiver does, the second is told only while both
// colliders still live, and nothing dangles (ASan).
enum class Reaction { RemoveOtherNow, RemoveSelfNow, DisableOtherCollider, DeactivateOther, RemoveOtherAtFrameEnd };
class RemovalInCallback : public Contacts, public ::testing::WithParamInterface<Reaction> {};

TEST_P(RemovalInCallback, IsSafeAndSkipsTheGoneSide) {
    build(false);
    // A second mover that meets the floor in the same step.
    SceneObject* twin = object("Twin", {1.5f, 3});
    body(twin, BodyType::Dynamic, 1)->velocity = {0, -10};
    box(twin, {1, 1});
    auto* twinLog = twin->addComponent<ContactLog>();
    const Reaction r = GetParam();
    int calls = 0;
    ObjRef floorRef(floor), moverRef(mover);
    moverLog->onHit = [&](const Collision2D& c) {
        ++calls;
        switch (r) {
            case Reaction::RemoveOtherNow: world().destroyImmediate(c.otherObject); break;
            case Reaction::RemoveSelfNow: world().destroyImmediate(mover); break;
            case Reaction::DisableOtherCollider: c.otherCollider->setEnabled(false); break;
            case Reaction::DeactivateOther: c.otherObject->setActive(false); break;
            case Reaction::RemoveOtherAtFrameEnd: world().destroy(c.otherObject); break;
        }
    };
    const int bodiesBefore = [] {
        Physics2D::step();
        return Physics2D::bodyCount();
    }();
    EXPECT_EQ(bodiesBefore, 3);
    steps(60);
    EXPECT_EQ(calls, 1);
    EXPECT_LE(twinLog->collisions.size(), 1u);
    if (r == Reaction::RemoveSelfNow) {
        EXPECT_FALSE(moverRef);
        EXPECT_EQ(Physics2D::bodyCount(), 2);
    }
    if (r == Reaction::RemoveOtherNow) {
        EXPECT_FALSE(floorRef);
        EXPECT_EQ(Physics2D::bodyCount(), 2);
    }
    // Without the floor the twin falls on; a floor removed at the frame's end still holds it now.
    const bool floorStays = r == Reaction::RemoveSelfNow || r == Reaction::RemoveOtherAtFrameEnd;
    EXPECT_EQ(twin->position().y > 0, floorStays);
    if (r == Reaction::RemoveOtherAtFrameEnd) {
        EXPECT_TRUE(floorRef);
        world().flushRemovals();
        EXPECT_FALSE(floorRef);
        EXPECT_EQ(Physics2D::bodyCount(), 2);
    }
}
INSTANTIATE_TEST_SUITE_P(Physics, RemovalInCallback,
                         ::testing::Values(Reaction::RemoveOtherNow, Reaction::RemoveSelfNow, Reaction::DisableOtherCollider,
                                           Reaction::DeactivateOther, Reaction::RemoveOtherAtFrameEnd));

TEST_F(Contacts, ChildColliderReportsToItsObjectAndItsBodysObject) {
    build(false);
    // A blade on a child of the mover, below it: it meets the floor first.
    SceneObject* blade = object("Blade", {0, -1}, mover);
    auto* bladeBox = box(blade, {0.2f, 0.8f});
    auto* bladeLog = blade->addComponent<ContactLog>();
    steps(40);
    ASSERT_EQ(bladeLog->collisions.size(), 1u);
    ASSERT_EQ(moverLog->collisions.size(), 1u) << "the body's object hears its child's contact";
    EXPECT_EQ(moverLog->collisions[0].own, bladeBox);
    EXPECT_EQ(floorLog->collisions[0].otherCollider, bladeBox);
    EXPECT_NEAR(blade->position().y, 0.9f, 0.05f) << "the child rides on the mover's body";
    EXPECT_NEAR(mover->position().y, 1.9f, 0.05f);
}

TEST_F(Contacts, WritesInsideACallbackDriveTheNextStep) {
    build(false);
    // What a knife does when it strikes a stuck knife: it bounces off downwards, spinning.
    moverLog->onHit = [&](const Collision2D& c) {
        rb->velocity = {1, -12};
        rb->angularVelocity = 720;
        Physics2D::ignoreCollision(*c.collider, *c.otherCollider);
    };
    steps(20);
    ASSERT_EQ(moverLog->collisions.size(), 1u);
    const float y = mover->position().y;
    const float turn = mover->rotation();
    steps(8);
    EXPECT_NEAR(mover->position().y - y, -12 * 8 * Physics2D::kFixedStep, 1e-3f);
    EXPECT_NEAR(mover->rotation() - turn, 720 * 8 * Physics2D::kFixedStep, 0.1f);
    EXPECT_NEAR(rb->velocity.x, 1.0f, 1e-4f);
}

TEST_F(Contacts, LayerMatrixFromTheSettingsAsset) {
    struct Case {
        const char* moving;
        const char* standing;
        bool meet;
    };
    // The authored matrix: flying knives meet wood, apples and stuck knives; stuck knives never
    // meet each other; the UI layer meets nothing.
    const Case cases[] = {
        {"KnifeFire", "Default", true}, {"KnifeFire", "Thudted", true}, {"KnifeFire", "KnifeFire", true},
        {"Thudted", "Default", true},   {"Thudted", "Thudted", false},  {"UI", "Default", false},
        {"Default", "UI", false},       {"UI", "UI", false},
    };
    ASSERT_TRUE(Physics2D::loadSettings());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moving) + " vs " + c.standing);
        engine::reset();
        build(false);
        mover->layer = layer(c.moving);
        floor->layer = layer(c.standing);
        EXPECT_EQ(Physics2D::layersCollide(mover->layer, floor->layer), c.meet);
        steps(60);
        EXPECT_EQ(moverLog->collisions.size(), c.meet ? 1u : 0u);
        EXPECT_EQ(mover->position().y > 0, c.meet);
    }
}

TEST_F(Contacts, ChangingTheObjectsLayerRefilters) {
    build(false);
    // Resting on the floor, the mover goes to a layer the floor does not meet and falls through.
    rb->gravityScale = 1;
    steps(60);
    ASSERT_NEAR(mover->position().y, 1.0f, 0.05f);
    mover->layer = layer("UI");
    steps(60);
    EXPECT_LT(mover->position().y, 0.0f);

    // A run-time change of the matrix works the same way.
    mover->layer = layer("Default");
    mover->setPosition({0, 3});
    rb->velocity = {0, 0};
    Physics2D::setLayerCollision(layer("Default"), layer("Default"), false);
    steps(100);
    EXPECT_LT(mover->position().y, 0.0f);
    EXPECT_EQ(moverLog->collisions.size(), 1u);
}

}  // namespace

#if SW_ASSERTS_ON
namespace {
// Asks for a physics step from inside the delivery of a contact.
class SteppingReceiver : public sw::Component {
public:
    void onCollisionEnter(const sw::Collision2D&) override { sw::Physics2D::step(); }
};
}  // namespace

TEST_F(Contacts, AStepAskedForByAContactCallbackIsAProgrammerError) {
    build(false);
    mover->addComponent<SteppingReceiver>();
    EXPECT_DEATH(steps(40), "Physics2D::step called from inside a step");
}
#endif
