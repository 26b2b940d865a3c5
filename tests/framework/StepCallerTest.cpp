// Actions handed to the frame thread: order, once only, and registration from another thread.
#include <atomic>
#include <thread>
#include <vector>

#include "FrameworkFixture.h"
#include "framework/StepCaller.h"
#include "platform/scene/World.h"

using namespace sw;

namespace {

using StepCallerTest = fwtest::FrameworkTest;

// Hands actions to a StepCaller and steps frames to see when they run. Each action records a
// number or the frame count in a local vector, so the tests can check order, single execution and
// the frame used. The last test registers from a second thread while this one keeps stepping
// frames.
StepCaller* placeStepCaller() {
    StepCaller* s = sw::world().create("Steps")->addComponent<StepCaller>();
    fwtest::frames(1);  // started
    return s;
}

TEST_F(StepCallerTest, ActionsRegisteredBeforeAFrameRunOnItInOrderOnce) {
    StepCaller* steps = placeStepCaller();
    std::vector<int> ran;
    steps->RegisterStepFunction([&] { ran.push_back(1); });
    steps->RegisterStepFunction([&] { ran.push_back(2); });
    // Registering only queues: nothing runs inside the call itself.
    EXPECT_TRUE(ran.empty());
    fwtest::frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    fwtest::frames(3);
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(StepCallerTest, AnActionRegisteredByAnActionRunsOnTheNextFrame) {
    StepCaller* steps = placeStepCaller();
    std::vector<int64_t> frameOf;
    steps->RegisterStepFunction([&] {
        frameOf.push_back(sw::Time::frameCount());
        // Registered while the queue is being run, so it must wait: if the outer action runs on
        // frame 10, this one runs on frame 11.
        StepCaller::Instance()->RegisterStepFunction([&] { frameOf.push_back(sw::Time::frameCount()); });
    });
    fwtest::frames(2);
    ASSERT_EQ(frameOf.size(), 2u);
    EXPECT_EQ(frameOf[1], frameOf[0] + 1);
}

TEST_F(StepCallerTest, RegistrationFromAnotherThreadWhileFramesRun) {
    StepCaller* steps = StepCaller::Instance();  // looked up on the frame thread first
    fwtest::frames(1);
    constexpr int kActions = 2000;
    std::vector<int> ran;  // frame thread only
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int i = 0; i < kActions; ++i) {
            steps->RegisterStepFunction([&ran, i] { ran.push_back(i); });
            // Giving way after every 64 actions makes it likelier that registrations and frames
            // interleave.
            if (i % 64 == 0) std::this_thread::yield();
        }
        // Set after the last registration, so once the loop below sees it, all the actions have
        // been queued.
        done = true;
    });
    while (!done) fwtest::frames(1);
    producer.join();
    // The loop may end with actions still queued since its last frame, and this extra frame runs
    // them.
    fwtest::frames(1);
    ASSERT_EQ(ran.size(), size_t(kActions)) << "none lost, none twice";
    for (int i = 0; i < kActions; ++i) ASSERT_EQ(ran[i], i) << "in registration order";
}

}  // namespace
