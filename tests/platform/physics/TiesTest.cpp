// Kinematic followers touching nothing are solved as one group: they, and everything that hits
// them, move exactly as when each is solved alone, and the group lets go of a follower however it goes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsWorld.h"

using namespace sw;
using swtest::ContactLog;

namespace {

constexpr Vec2 kBlade{0.3f, 1.2f};
constexpr Vec2 kTargetAt{0, 2};
constexpr float kTargetRadius = 2;

struct Ties : swtest::PhysicsWorld {
    SceneObject* target = nullptr;
    std::vector<Rigidbody2D*> followers;  // stuck knives and an apple, children of the target
    std::vector<ObjRef> parts;

    // A target without a rigid body, four knives stuck around its rim and an apple (a trigger).
    void makeTarget() {
        target = object("Target", kTargetAt);
        circle(target, kTargetRadius);
        followers.clear();
        parts.clear();
        for (int i = 0; i < 4; ++i) {
            const float deg = 45.0f + 90.0f * float(i), rad = deg * kDeg2Rad;
            SceneObject* k = object("Stuck" + std::to_string(i), {2.5f * std::sin(rad), -2.5f * std::cos(rad)}, target);
            k->setLocalRotation(deg);
            k->layer = layer("Thudted");
            followers.push_back(body(k, BodyType::Kinematic));
            box(k, kBlade);
        }
        SceneObject* apple = object("Apple", {0, 2.3f}, target);
        followers.push_back(body(apple, BodyType::Kinematic));
        circle(apple, 0.25f, true);
        for (Rigidbody2D* rb : followers) parts.emplace_back(rb->gameObject());
    }
};

// What a run records, step by step, as raw bits: every rigid body's pose as the solver has it, and
// every contact the thrown knives hear of.
struct Record {
    std::vector<uint32_t> bits;
    int mostTied = 0, stuck = 0, clashes = 0, contacts = 0;
    void add(float f) { bits.push_back(std::bit_cast<uint32_t>(f)); }
    void add(Vec2 v) {
        add(v.x);
        add(v.y);
    }
};

class TiedFollowers : public Ties {
protected:
    Record r;

    // Knives thrown up at a turning, bobbing target, one every 0.2 s in five lanes: those that
    // hit wood stick and turn with it, those that hit a stuck knife bounce off spinning.
    void play(bool tie) {
        Physics2D::setTieFollowers(tie);
        makeTarget();
        r = Record{};
        std::vector<Rigidbody2D*> all = followers;
        for (int step = 0; step < 480; ++step) {
            if (step % 16 == 0 && step < 400) {
                SceneObject* k = object("Knife" + std::to_string(step), {-1.6f + 0.8f * float(step / 16 % 5), -6});
                k->layer = layer("KnifeFire");
                Rigidbody2D* rb = body(k, BodyType::Dynamic);
                rb->freezeRotation = true;
                rb->velocity = {0, 40};
                box(k, kBlade);
                k->addComponent<ContactLog>()->onHit = [this, rb, k](const Collision2D& c) { hit(*rb, *k, c); };
                all.push_back(rb);
            }
            const float turn = step < 240 ? 180.0f : -90.0f;
            target->setLocalRotation(target->localRotation() + turn * Physics2D::kFixedStep);
            target->setLocalPosition({0, kTargetAt.y + 0.1f * float(step % 20 < 10)});
            Physics2D::step();
            r.mostTied = std::max(r.mostTied, Physics2D::tiedFollowers());
            for (Rigidbody2D* rb : all) {
                r.add(rb->position());
                r.add(rb->rotation());
            }
        }
    }
    void hit(Rigidbody2D& rb, SceneObject& k, const Collision2D& c) {
        r.add(c.point);
        r.add(c.normal);
        r.add(c.relativeVelocity);
        ++r.contacts;
        if (!rb.isDynamic()) return;
        if (c.otherObject == target) {
            ++r.stuck;
            rb.bodyType = BodyType::Kinematic;
            rb.velocity = {0, 0};
            k.setParent(target, true);
            k.layer = layer("Thudted");
        } else {
            ++r.clashes;
            rb.freezeRotation = false;
            rb.velocity = {1.5f, -10};
            rb.angularVelocity = 900;
        }
    }
};

TEST_F(TiedFollowers, MoveAndCollideAsEachSolvedAlone) {
    play(false);
    const Record alone = r;
    world().clearScene();
    world().flushRemovals();
    Physics2D::reset();
    play(true);
    EXPECT_EQ(alone.mostTied, 0);
    EXPECT_GE(r.mostTied, 8) << "the stuck knives and the apple were solved as one";
    // The play hit both ways.
    EXPECT_GE(alone.stuck, 5);
    EXPECT_GE(alone.clashes, 2);
    EXPECT_EQ(r.contacts, alone.contacts);
    ASSERT_EQ(r.bits.size(), alone.bits.size());
    size_t differ = 0;
    for (size_t i = 0; i < alone.bits.size(); ++i) differ += r.bits[i] != alone.bits[i];
    EXPECT_EQ(differ, 0u) << "of " << alone.bits.size() << " recorded numbers";
}

struct Parting {
    const char* name;
    std::function<void(Rigidbody2D&)> part;
    int bodies, tied;  // after it, of the target's and the five followers' six
};
std::ostream& operator<<(std::ostream& os, const Parting& p) { return os << p.name; }

class FollowerLeavesTheGroup : public Ties, public ::testing::WithParamInterface<Parting> {};

TEST_P(FollowerLeavesTheGroup, AndTheOthersStayTied) {
    makeTarget();
    Physics2D::step();
    ASSERT_EQ(Physics2D::tiedFollowers(), 6);
    EXPECT_EQ(Physics2D::bodyCount(), 6) << "the group's own body is not counted";
    GetParam().part(*followers[1]);
    world().flushRemovals();
    // Box2D pairs a body made dynamic at the end of the step: the second step knows its contacts.
    steps(2);
    EXPECT_EQ(Physics2D::bodyCount(), GetParam().bodies);
    EXPECT_EQ(Physics2D::tiedFollowers(), GetParam().tied);
    // All but the target gone: nothing is tied, and the group's own body goes too.
    for (const ObjRef& part : parts)
        if (SceneObject* o = part.get()) world().destroyImmediate(o);
    Physics2D::step();
    EXPECT_EQ(Physics2D::tiedFollowers(), 0);
    EXPECT_EQ(Physics2D::bodyCount(), 1);
}
INSTANTIATE_TEST_SUITE_P(
    Physics, FollowerLeavesTheGroup,
    ::testing::Values(
        // Its collider then follows its object on a body of its own, tied as any other.
        Parting{"Disabled", [](Rigidbody2D& rb) { rb.setEnabled(false); }, 6, 6},
        Parting{"Removed", [](Rigidbody2D& rb) { world().destroy(&rb); }, 6, 6},
        Parting{"Destroyed", [](Rigidbody2D& rb) { world().destroyImmediate(rb.gameObject()); }, 5, 5},
        // Dynamic, it touches the target, which leaves the group too.
        Parting{"MadeDynamic", [](Rigidbody2D& rb) { rb.bodyType = BodyType::Dynamic; }, 6, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ties, AFollowerNearADynamicBodyIsSolvedWithIt) {
    makeTarget();
    Physics2D::step();
    ASSERT_EQ(Physics2D::tiedFollowers(), 6);
    // A falling box right over the apple: they may touch, so the apple leaves the group.
    SceneObject* falling = object("Box", followers[4]->gameObject()->position().xy() + Vec2{0, 0.45f});
    body(falling, BodyType::Dynamic, 1);
    box(falling, {0.3f, 0.3f});
    Physics2D::step();
    EXPECT_EQ(Physics2D::tiedFollowers(), 5);
    world().destroyImmediate(falling);
    Physics2D::step();
    EXPECT_EQ(Physics2D::tiedFollowers(), 6);
    // A world made again ties them again.
    Physics2D::reset();
    Physics2D::step();
    EXPECT_EQ(Physics2D::tiedFollowers(), 6);
}

}  // namespace
