/*
 * Pins down how rigid bodies and colliders behave: motion under impulse, gravity and spin,
 * following parents and game code, body and fixture counts, scaling, template loading and
 * repeatability. Tests build a small scene with the fixture's helpers, advance it, then compare
 * object poses and body fields with values worked out by hand. Most advance with steps(), where
 * one fixed step is 1/80 s and 80 steps make one second; two go through engine::frame instead, to
 * cover the frame loop's own stepping. Component fields are written straight on the component, and
 * the next step acts on them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PhysicsWorld.h"
#include "platform/core/Time.h"
#include "platform/scene/Template.h"

using namespace sw;
using swtest::ContactLog;

namespace {

using Bodies = swtest::PhysicsWorld;

TEST_F(Bodies, ImpulseGravityAndSpinFollowTheAuthoredValues) {
    SceneObject* o = object("Knife", {0, 0});
    Rigidbody2D* rb = body(o, BodyType::Dynamic);
    rb->mass = 2;
    box(o, {0.3f, 1.2f});
    // Not dynamic yet: the push is dropped, as a kinematic body ignores impulses.
    rb->bodyType = BodyType::Kinematic;
    rb->addForce({0, 10}, ForceMode2D::Impulse);
    // Stepping while kinematic gives a push that was merely stored a chance to show: had it
    // survived, the velocity below would be 10/2 + 10/2 = 10 instead of 5.
    Physics2D::step();
    rb->bodyType = BodyType::Dynamic;
    rb->addForce({0, 10}, ForceMode2D::Impulse);
    // The body helper leaves gravity scale at 0, so the 10 / 2 = 5 units/s stays constant, and one
    // second of it carries the object from y 0 to y 5.
    steps(80);
    EXPECT_NEAR(rb->velocity.y, 5.0f, 1e-3f) << "impulse / mass";
    EXPECT_NEAR(o->position().y, 5.0f, 0.05f);

    rb->velocity = {0, 0};
    rb->gravityScale = 5;
    // One second from rest at five times gravity gives -9.81 * 5 = -49.05 units/s.
    steps(80);
    EXPECT_NEAR(rb->velocity.y, -9.81f * 5, 0.05f);

    rb->gravityScale = 0;
    rb->velocity = {0, 0};
    rb->angularVelocity = 90;  // degrees per second
    const float start = o->rotation();
    steps(80);
    // Compared with the starting angle: 90 degrees per second for 80 steps is a quarter turn.
    EXPECT_NEAR(o->rotation() - start, 90.0f, 0.5f);
    EXPECT_NEAR(rb->rotation(), o->rotation(), 1e-3f);

    rb->freezeRotation = true;
    rb->angularVelocity = 90;
    const float frozen = o->rotation();
    steps(40);
    EXPECT_NEAR(o->rotation(), frozen, 1e-3f);
    // Freezing does more than hold the pose: the 90 written above reads back as exactly zero after
    // stepping.
    EXPECT_EQ(rb->angularVelocity, 0.0f);
}

TEST_F(Bodies, KinematicVelocityCarriesItsObjectInAStraightLine) {
    SceneObject* o = object("LastKnife", {1, -2});
    // A gravity scale of 5 is passed on purpose, so that gravity would show if it reached a
    // kinematic body. Without it, one second at 25 units/s leads from y -2 to y 23, and the
    // velocity stays exactly 25.
    Rigidbody2D* rb = body(o, BodyType::Kinematic, 5);
    rb->velocity = {0, 25};
    box(o, {0.3f, 1.2f});
    steps(80);
    EXPECT_NEAR(o->position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(o->position().y, 23.0f, 0.01f) << "gravity does not act on a kinematic body";
    EXPECT_EQ(rb->velocity.y, 25.0f);
}

TEST_F(Bodies, DynamicBodyTakesAMoveByGameCode) {
    SceneObject* o = object("Apple", {0, 0});
    Rigidbody2D* rb = body(o, BodyType::Dynamic);
    rb->velocity = {1, 0};
    circle(o, 0.3f);
    steps(10);
    // The body has been writing this object's position for ten steps; a move made in between must
    // win over the body's old pose. The body keeps its velocity, so the next step continues from
    // the new place: 5 + 1/80 = 5.0125.
    o->setPosition({5, 5});
    Physics2D::step();
    EXPECT_NEAR(o->position().x, 5 + 1.0f / 80, 1e-4f);
    EXPECT_NEAR(o->position().y, 5.0f, 1e-4f);
}

// A knife stuck in a turning target turns with it, its body staying on the object's pose, and it
// sweeps into what lies on its way.
TEST_F(Bodies, KinematicChildFollowsATurningParent) {
    SceneObject* target = object("Target", {0, 0});
    circle(target, 2);
    SceneObject* knife = object("Knife", {0, -2.5f}, target);
    Rigidbody2D* rb = body(knife, BodyType::Kinematic);
    box(knife, {0.3f, 1.2f});
    // A loose ball a quarter turn ahead (counter-clockwise: the knife goes from below to the right).
    SceneObject* ball = object("Ball", {2.5f, 0.3f});
    // With gravity scale 0 the ball stays put until something touches it, so the displacement
    // checked at the end can only come from a contact.
    body(ball, BodyType::Dynamic);
    circle(ball, 0.2f);
    auto* ballLog = ball->addComponent<ContactLog>();

    float maxLag = 0;
    // 120 frames of 1/60 s are two seconds, which ends the turn at 85 * 120 / 60 = 170 degrees.
    for (int f = 0; f < 120; ++f) {
        // 85 degrees per second, as a rotation step of the target would turn it.
        target->setLocalRotation(85.0f * float(f + 1) / 60);
        engine::frame(1.0f / 60);
        Vec2 want = knife->position().xy();
        // Keeps the worst distance over all frames, so a lag in the middle of the turn is not
        // hidden by a good final pose.
        maxLag = std::max(maxLag, (rb->position() - want).length());
        // Frame 59 completes the first second, with the target at 85 degrees. Turning the local
        // offset (0, -2.5) by that angle gives x = 2.5 * sin 85, about 2.49.
        if (f == 59) {
            EXPECT_NEAR(knife->position().x, 2.5f * std::sin(85 * kDeg2Rad), 1e-3f);
            EXPECT_NEAR(rb->rotation(), knife->rotation(), 2.0f);
        }
    }
    // Every frame has at least one fixed step, which brings the body onto the object's pose.
    EXPECT_LT(maxLag, 1e-3f);
    EXPECT_NEAR(knife->rotation(), 170.0f, 1e-3f);
    EXPECT_NEAR(rb->position().x, knife->position().x, 1e-3f);
    EXPECT_NEAR(rb->position().y, knife->position().y, 1e-3f);
    // The kinematic body leaves its object's local pose alone.
    EXPECT_NEAR(knife->localPosition().y, -2.5f, 1e-6f);
    ASSERT_FALSE(ballLog->collisions.empty());
    EXPECT_EQ(ballLog->collisions[0].other, ObjRef(knife));
    EXPECT_GT((ball->position().xy() - Vec2{2.5f, 0.3f}).length(), 0.1f) << "the swept knife pushed the ball";
}

TEST_F(Bodies, FrameLoopStepsPhysicsAtTheFixedRate) {
    SceneObject* o = object("Faller", {0, 0});
    Rigidbody2D* rb = body(o, BodyType::Dynamic, 1);
    box(o, {1, 1});
    // Counted as a difference, so the value the counter starts from does not matter.
    const int64_t before = engine::fixedStepCount();
    for (int f = 0; f < 60; ++f) engine::frame(1.0f / 60);
    const int64_t n = engine::fixedStepCount() - before;
    // 60 frames of 1/60 s add up to one second, or 80 fixed steps; one step of slack allows for
    // rounding in the accumulated time.
    EXPECT_NEAR(double(n), 80.0, 1.0);
    // Uses the counted n rather than 80, so a step more or less does not upset the velocity check.
    EXPECT_NEAR(rb->velocity.y, -9.81f * n * Time::fixedDeltaTime, 1e-2f);
}

TEST_F(Bodies, BodiesAreOwnedByTheirComponents) {
    SceneObject* a = object("A", {0, 0});
    body(a, BodyType::Dynamic);
    box(a, {1, 1});
    circle(a, 0.5f);
    SceneObject* b = object("B", {5, 0});
    box(b, {1, 1});  // no rigid body: one body of its own
    SceneObject* child = object("Child", {0, 1}, a);
    box(child, {0.5f, 0.5f});  // carried by A's body
    // Bodies are counted after a step here and after each re-enabling below, while removals are
    // checked without one. A's body carries its box, its circle and the child's box, and B's box
    // has its own: two bodies, four fixtures.
    Physics2D::step();
    EXPECT_EQ(Physics2D::bodyCount(), 2);
    EXPECT_EQ(Physics2D::fixtureCount(), 4);

    b->getComponent<BoxCollider2D>()->setEnabled(false);
    EXPECT_EQ(Physics2D::bodyCount(), 1) << "a disabled collider goes at once";
    b->getComponent<BoxCollider2D>()->setEnabled(true);
    Physics2D::step();
    EXPECT_EQ(Physics2D::bodyCount(), 2);

    // Without its rigid body, A's colliders (and the child's) each follow their object alone.
    world().destroy(a->getComponent<Rigidbody2D>());
    world().flushRemovals();
    // All three colliders lost the body they shared, so only B's is left until the next step gives
    // each of them one: 3 + 1 = 4.
    EXPECT_EQ(Physics2D::bodyCount(), 1);
    Physics2D::step();
    EXPECT_EQ(Physics2D::bodyCount(), 4);
    EXPECT_EQ(Physics2D::fixtureCount(), 4);

    a->setActive(false);
    // Deactivating A takes its child's collider along, so three of the four bodies go at once.
    EXPECT_EQ(Physics2D::bodyCount(), 1);
    a->setActive(true);
    Physics2D::step();
    EXPECT_EQ(Physics2D::bodyCount(), 4);

    // destroy() takes effect at flushRemovals(), whereas destroyImmediate() below needs no flush
    // before the counts drop.
    world().destroy(a);
    world().flushRemovals();
    EXPECT_EQ(Physics2D::bodyCount(), 1);
    world().destroyImmediate(b);
    EXPECT_EQ(Physics2D::bodyCount(), 0);
    EXPECT_EQ(Physics2D::fixtureCount(), 0);
}

TEST_F(Bodies, ScaleChangesRebuildTheShape) {
    SceneObject* o = object("Grower", {0, 0});
    circle(o, 0.5f);
    // The centres are 1.2 apart and the radii sum to 0.5 + 0.5 = 1.0, so nothing touches at first.
    // Doubling the scale makes the sum 1.5, which overlaps.
    SceneObject* ball = object("Ball", {1.2f, 0});
    body(ball, BodyType::Dynamic);
    circle(ball, 0.5f);
    auto* log = ball->addComponent<ContactLog>();
    steps(5);
    EXPECT_TRUE(log->collisions.empty());
    o->setLocalScale({2, 2, 1});  // radius 1 now reaches the ball
    steps(5);
    EXPECT_EQ(log->collisions.size(), 1u);

    // Too small to collide: a warning, never a crash.
    o->setLocalScale({0, 0, 1});
    steps(2);
    EXPECT_TRUE(logs.contains(log::Level::Warning, "too small to collide"));
}

TEST_F(Bodies, TemplatesCarryTheAuthoredFields) {
    const Json node = Json::parse(R"({"name": "Knife", "layer": "KnifeFire", "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "velocity": [0, 2], "angularVelocity": 30,
         "gravityScale": 5, "freezeRotation": true, "mass": 0.5, "bullet": false},
        {"type": "BoxCollider2D", "size": [0.3, 1.2], "offset": [0, 0.1], "isTrigger": false},
        {"type": "BoxCollider2D", "enabled": false, "size": [0.3, 0.4]},
        {"type": "CircleCollider2D", "radius": 0.25, "isTrigger": true}]})");
    std::vector<std::string> errors;
    SceneObject* o = buildTree(node, nullptr, false, "test", &errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    auto* rb = o->getComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType, BodyType::Kinematic);
    EXPECT_EQ(rb->velocity, Vec2(0, 2));
    EXPECT_EQ(rb->angularVelocity, 30.0f);
    EXPECT_EQ(rb->gravityScale, 5.0f);
    EXPECT_TRUE(rb->freezeRotation);
    EXPECT_EQ(rb->mass, 0.5f);
    EXPECT_FALSE(rb->bullet);
    std::vector<BoxCollider2D*> boxes;
    o->getComponents(boxes);
    // Stops the test here on a wrong count, because boxes[1] is indexed below.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->size, Vec2(0.3f, 1.2f));
    EXPECT_EQ(boxes[0]->offset, Vec2(0, 0.1f));
    EXPECT_FALSE(boxes[1]->enabled());
    auto* c = o->getComponent<CircleCollider2D>();
    EXPECT_EQ(c->radius, 0.25f);
    EXPECT_TRUE(c->isTrigger);
    EXPECT_EQ(o->layer, layer("KnifeFire"));
    Physics2D::step();
    EXPECT_EQ(Physics2D::fixtureCount(), 2) << "the disabled box takes no part";

    errors.clear();
    // An unknown enum name must yield exactly one error that names both the field and the rejected
    // value, so whoever wrote the template can find it.
    buildTree(Json::parse(R"({"name": "Bad", "components": [{"type": "Rigidbody2D", "bodyType": "Flying"}]})"), nullptr,
              false, "bad.json", &errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bodyType"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Flying"), std::string::npos) << errors[0];
}

}  // namespace

namespace {

// Same scene, same steps: the same poses to the last bit.
std::vector<float> runPile() {
    // Both runs must start from the same empty state; objects or bodies left from the first would
    // change the second.
    engine::reset();
    Physics2D::reset();
    SceneObject* target = swtest::PhysicsWorld::object("Target", {0, 0});
    swtest::PhysicsWorld::circle(target, 2);
    Rigidbody2D* spin = swtest::PhysicsWorld::body(target, BodyType::Kinematic);
    spin->angularVelocity = -120;
    std::vector<SceneObject*> pile;
    for (int i = 0; i < 12; ++i) {
        // Pieces climb to the right, from (-3, 3) for i = 0 to (2.5, 10.7) for i = 11, each turned
        // 17 degrees further and alternating circle and box, so they land at different times and
        // angles.
        SceneObject* o = swtest::PhysicsWorld::object("Piece", {-3 + 0.5f * i, 3.0f + 0.7f * i});
        o->setLocalRotation(17.0f * i);
        swtest::PhysicsWorld::body(o, BodyType::Dynamic, 1);
        if (i % 2) swtest::PhysicsWorld::box(o, {0.3f, 1.2f});
        else swtest::PhysicsWorld::circle(o, 0.3f);
        pile.push_back(o);
    }
    swtest::PhysicsWorld::steps(240);
    std::vector<float> poses;
    for (SceneObject* o : pile) {
        // Three floats per piece, so first[1] in the test below is the y of piece 0, which started
        // at 3.
        poses.push_back(o->position().x);
        poses.push_back(o->position().y);
        poses.push_back(o->rotation());
    }
    return poses;
}

TEST_F(Bodies, TwoIdenticalRunsGiveTheSamePoses) {
    const std::vector<float> first = runPile();
    const std::vector<float> second = runPile();
    ASSERT_EQ(first.size(), second.size());
    // EXPECT_EQ rather than EXPECT_NEAR: a difference in the last bit already counts as a failure.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
    // The pile really moved: things fell and hit the turning target.
    EXPECT_LT(first[1], 3.0f);
}

}  // namespace
