/*
 * Checks tweens by moving their clock by hand: run() feeds tween::update fixed steps of 0.01 s,
 * with no engine frame involved, and the tests then read the object's pose, the handle or a count
 * of callbacks. Running tweens and the world are global, so the fixture empties both before and
 * after each test. Expected values follow from elapsed time over duration, as progress is linear
 * unless an ease or curve is set.
 */
#include <gtest/gtest.h>

#include "platform/scene/Tween.h"
#include "platform/scene/World.h"

using namespace sw;

namespace {

struct Tweens : ::testing::Test {
    void SetUp() override {
        // Tweens go first, so that none is left holding an object that the world reset removes.
        tween::clear();
        world().reset();
    }
    void TearDown() override {
        tween::clear();
        world().reset();
    }
    // Steps of 0.01 s of game time.
    static void run(float seconds) {
        // Adding a half rounds to the nearest step: 0.29 s times 100 may come out just under 29 in
        // float, and plain truncation would then lose a step.
        for (int i = 0, n = int(seconds * 100 + 0.5f); i < n; ++i) tween::update(0.01f);
    }
};

TEST_F(Tweens, PingPongGoesAndReturnsItsLoopCountThenCompletes) {
    struct Case {
        int loops;
        float seconds;  // time to completion: 2 × loops × 0.05
    };
    for (Case c : {Case{1, 0.1f}, Case{3, 0.3f}}) {
        SCOPED_TRACE(c.loops);
        SceneObject* target = world().create("Circle");
        target->setLocalPosition({0, 0, 0});
        int completes = 0;
        float highest = 0;
        int peaks = 0;
        bool rising = true;
        float last = 0;
        // The callbacks hold references to locals of this loop pass, so the tween has to finish
        // within the pass.
        tween::moveLocalY(target, 0.2f, 0.05f)
            .setLoopPingPong(c.loops)
            .setOnUpdate([&](float) {
                float y = target->localPosition().y;
                highest = std::max(highest, y);
                // A peak is the first fall after a rise. With 0.04 per step, y climbs to 0.2 and
                // drops to 0.16, which counts one; the falls after it do not count, as rising is
                // false by then.
                if (rising && y < last) ++peaks;
                rising = y >= last;
                last = y;
            })
            .setOnComplete([&] { ++completes; });
        run(c.seconds - 0.01f);
        EXPECT_EQ(completes, 0) << "not before the last return";
        // Two steps, one more than is due, so that rounding in the summed time cannot leave the
        // tween just short of its end.
        run(0.02f);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(peaks, c.loops) << "one peak per round trip";
        EXPECT_NEAR(highest, 0.2f, 1e-5f);
        EXPECT_NEAR(target->localPosition().y, 0.0f, 1e-5f) << "ends where it started";
        // Runs on past the end to show that completion is reported once only.
        run(0.2f);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(Tweens, EndlessPingPongNeverCompletes) {
    SceneObject* o = world().create("Arrow");
    int completes = 0;
    TweenHandle h = tween::scale(o, {2, 2, 2}, 0.1f).setLoopPingPong(-1).setOnComplete([&] { ++completes; });
    // At 0.1 s each way, 3 s make 15 round trips; the remaining 0.05 s is half of the next way
    // out, from 1 towards 2, hence 1.5.
    run(3.05f);
    EXPECT_TRUE(h.isActive());
    EXPECT_EQ(completes, 0);
    EXPECT_NEAR(o->localScale().x, 1.5f, 1e-3f) << "halfway out on its 16th trip";
}

TEST_F(Tweens, PauseHoldsResumeGoesOnCancelEnds) {
    SceneObject* o = world().create("Target");
    int completes = 0;
    TweenHandle h = tween::moveLocalX(o, 1, 1.0f).setOnComplete([&] { ++completes; });
    run(0.4f);
    h.pause();
    EXPECT_TRUE(h.isPaused());
    const float held = o->localPosition().x;
    EXPECT_NEAR(held, 0.4f, 1e-4f);
    // Far longer than the tween's whole second: had paused time counted, the resumed tween would
    // jump to its end instead of reaching 0.7.
    run(5);
    EXPECT_EQ(o->localPosition().x, held);
    EXPECT_TRUE(h.isActive());
    h.resume();
    EXPECT_FALSE(h.isPaused());
    run(0.3f);
    EXPECT_NEAR(o->localPosition().x, 0.7f, 1e-4f) << "the step goes on from where it stopped";
    h.cancel();
    EXPECT_FALSE(h.isActive());
    run(1);
    EXPECT_NEAR(o->localPosition().x, 0.7f, 1e-4f);
    EXPECT_EQ(completes, 0) << "a cancelled tween does not complete";
    // Handles of finished tweens do nothing, even once their slot is reused.
    TweenHandle next = tween::moveLocalX(o, 2, 1.0f);
    h.pause();
    h.cancel();
    EXPECT_TRUE(next.isActive());
    EXPECT_FALSE(next.isPaused());
}

TEST_F(Tweens, CancelAllStopsEveryTweenOfOneObjectOnly) {
    SceneObject* a = world().create("A");
    SceneObject* b = world().create("B");
    TweenHandle rot = tween::rotateZ(a, 90, 1);
    TweenHandle bump = tween::moveLocalY(a, 0.2f, 0.05f).setLoopPingPong(1);
    // This one moves nothing; it belongs to the object only because it was started with it, and
    // must be cancelled all the same.
    TweenHandle value = tween::value(a, 0, 1, 1);
    TweenHandle other = tween::rotateZ(b, 90, 1);
    // Short enough that even the bump, 0.1 s there and back, is still running, so its end below
    // can only come from the cancel.
    run(0.02f);
    EXPECT_TRUE(tween::isTweening(a));
    tween::cancelAll(a);
    EXPECT_FALSE(rot.isActive());
    EXPECT_FALSE(bump.isActive());
    EXPECT_FALSE(value.isActive());
    EXPECT_FALSE(tween::isTweening(a));
    EXPECT_TRUE(other.isActive());
    const float angle = a->localRotation();
    run(1.1f);
    EXPECT_EQ(a->localRotation(), angle);
    EXPECT_FLOAT_EQ(b->localRotation(), 90);
}

TEST_F(Tweens, RotateZTakesTheNearestOfTargetAndTargetPlusMinus360) {
    struct Case {
        // The angle reached is not wrapped into one turn: from 350 to 10 it ends at 370. From 720
        // to 990 the choices are 630, 990 and 1350, and 630 is nearest, 90 away.
        float from, to, reached;
    };
    const Case cases[] = {
        {0, 270, -90},    // a step of +270 turns -90
        {0, 90, 90},      {0, -270, 90},   {10, 350, -10},  {350, 10, 370},
        {720, 990, 630},  {-45, 180, -180}, {0, 180, 180},  // a half turn keeps the authored way
        {100, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        SceneObject* o = world().create("Circle");
        o->setLocalRotation(c.from);
        float mid = 0;
        tween::rotateZ(o, c.to, 1.0f);
        run(0.5f);
        // The end angle alone would not show the path taken: from 0 to 270 the midpoint must be
        // -45, not 135.
        mid = o->localRotation();
        run(0.5f);
        EXPECT_NEAR(o->localRotation(), c.reached, 1e-3f);
        EXPECT_NEAR(mid, (c.from + c.reached) / 2, 1e-3f) << "turns the short way";
        // Holds the table itself to the rule that no turn exceeds a half turn.
        EXPECT_LE(std::fabs(c.reached - c.from), 180.0f);
    }
}

TEST_F(Tweens, DelayedRotateZJudgesTheShortWayWhenItStarts) {
    SceneObject* o = world().create("Circle");
    tween::rotateZ(o, 170, 0.5f).setDelay(0.5f);
    // Turned meanwhile by something else: from 400 the nearest of 170 +/- 360 is 530 (130 on),
    // not 170 (230 back).
    o->setLocalRotation(400);
    // The delay takes 0.5 s and the other 0.25 s is half the turn: 400 + 130 / 2 = 465.
    run(0.75f);
    EXPECT_NEAR(o->localRotation(), 465.0f, 1e-3f);
    run(0.25f);
    EXPECT_NEAR(o->localRotation(), 530.0f, 1e-3f);
}

TEST_F(Tweens, EaseAndCurveShapeTheProgress) {
    SceneObject* o = world().create("Knife");
    tween::moveLocalX(o, 1, 1).setEase(Ease::OutSine);
    run(0.5f);
    // Out-sine is sin(progress × pi / 2), about 0.707 at half time, where a linear tween would be
    // at 0.5.
    EXPECT_NEAR(o->localPosition().x, std::sin(kPi / 4), 1e-4f);
    // The first tween is only half done and would go on writing x beside the second; x also
    // returns to 0 so that the curve's values can be read directly as positions.
    tween::cancelAll(o);
    o->setLocalPosition({0, 0, 0});
    // An authored curve that overshoots and settles.
    tween::moveLocalX(o, 1, 1).setCurve(AnimationCurve({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}}));
    run(0.5f);
    // The middle key is 1.2 at half time, so x passes its target of 1: progress from a curve is
    // not clamped.
    EXPECT_NEAR(o->localPosition().x, 1.2f, 1e-4f);
    run(0.5f);
    EXPECT_NEAR(o->localPosition().x, 1.0f, 1e-4f);
}

}  // namespace
