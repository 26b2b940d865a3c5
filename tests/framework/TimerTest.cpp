// Delayed tasks on a component: game seconds, the next frame for 0, and dropped with their owner.
#include "FrameworkFixture.h"
#include "framework/Timer.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

using namespace sw;

namespace {

// Schedules tasks on an empty component and steps game time to see whether and when they run. The
// component does nothing itself: it is the owner whose destruction or deactivation cancels the
// task. Each task writes to a local, so a count or a time of -1 shows what has not happened yet.
class Holder : public sw::Component {};
[[maybe_unused]] const bool kHolderDeclared = SW_REGISTER_COMPONENT(Holder);

using TimerTest = fwtest::FrameworkTest;

TEST_F(TimerTest, ZeroDelayRunsOnTheNextFrame) {
    Holder* h = sw::world().create("H")->addComponent<Holder>();
    int ran = 0;
    Timer::Schedule(h, 0, [&] { ++ran; });
    EXPECT_EQ(Timer::behaviour.get(), h);
    EXPECT_EQ(ran, 0);
    fwtest::frames(1);
    EXPECT_EQ(ran, 1);
    fwtest::frames(5);
    EXPECT_EQ(ran, 1) << "once";
}

TEST_F(TimerTest, RunsAfterItsDelayInGameSeconds) {
    Holder* h = sw::world().create("H")->addComponent<Holder>();
    double ranAt = -1;
    double start = sw::Time::time();
    Timer::Schedule(h, 0.5f, [&] { ranAt = sw::Time::time(); });
    // Stops two frames short of the delay to show that the task is not early. The three frames
    // after it end one frame past 0.5 s.
    fwtest::runFor(0.5 - 2 * fwtest::kDt);
    EXPECT_LT(ranAt, 0);
    fwtest::runFor(3 * fwtest::kDt);
    EXPECT_NEAR(ranAt - start, 0.5, fwtest::kDt + 1e-6);
}

TEST_F(TimerTest, TaskIsDroppedWhenItsComponentGoesOrIsDeactivatedFirst) {
    sw::SceneObject* gone = sw::world().create("Gone");
    sw::SceneObject* off = sw::world().create("Off");
    int ran = 0;
    Timer::Schedule(gone->addComponent<Holder>(), 0.1f, [&] { ++ran; });
    Timer::Schedule(off->addComponent<Holder>(), 0.1f, [&] { ++ran; });
    sw::world().destroy(gone);
    off->setActive(false);
    fwtest::runFor(0.3);
    // The task was due at 0.1 s, while its owner was off. Switching the owner on again must not
    // revive it.
    off->setActive(true);
    fwtest::runFor(0.3);
    EXPECT_EQ(ran, 0);
}

}  // namespace
