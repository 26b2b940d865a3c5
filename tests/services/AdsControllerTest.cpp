// The ads facade over the desktop service: the trimmed unit and the request it loads with, a new
// load after every close, the log line of every event, consumers' handlers on the frame thread.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "platform/ads/AdsModule.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/World.h"
#include "platform/store/Prefs.h"
#include "services/AdsController.h"
#include "services/GameConfig.h"

namespace {

using sw::ads::DesktopAdService;
using sw::ads::Mode;

// Stands in for the holder's step caller: a locked list run on the frame thread after each frame.
struct Mailbox {
    std::mutex lock;
    std::vector<std::function<void()>> pending;
    // Takes the list out under the lock and runs it after release. A handler may then post again
    // without locking the mutex twice on one thread; such a post waits for the next step.
    void step() {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard g(lock);
            now.swap(pending);
        }
        for (auto& f : now) f();
    }
};

struct AdsControllerTest : ::testing::Test {
    DesktopAdService* service = nullptr;
    Mailbox box;
    // Engine, prefs and input are process-wide, so each test begins by replacing what an earlier
    // one left there.
    void SetUp() override {
        sw::log::setQuiet(true);
        sw::engine::reset();
        sw::setPrefs(sw::makeMemoryPrefs());
        sw::input::reset();
        sw::input::installSystem();
    }
    // The hand-over function set in place() points into this fixture, so the service and the world
    // must be gone before the fixture is destroyed.
    void TearDown() override {
        sw::ads::stopDesktopService();
        sw::engine::reset();
    }
    void startService(Mode mode) {
        sw::ads::AdSettings s;
        s.adverts = {{"Sprites/Knives/knife_katana", "KATANA", "caption", {}}};
        service = sw::ads::startDesktopService(mode, 11, DesktopAdService::Clock::Frames, &s);
    }
    // Builds the holder without running a frame. The config values and the hand-over must be set
    // before the first frame, when AdsController starts and uses them; with handOver false it gets
    // no video object.
    sw::AdsController* place(const std::string& unit, bool handOver = true) {
        sw::SceneObject* o = sw::world().create("Holder");
        sw::GameConfig* config = o->addComponent<sw::GameConfig>();
        config->unitIds.androidRewarded = unit;
        config->rewardedVideoPeriod = 30;
        sw::AdsController* ads = o->addComponent<sw::AdsController>();
        if (handOver)
            ads->deliverEventsThrough([this](std::function<void()> f) {
                std::lock_guard g(box.lock);
                box.pending.push_back(std::move(f));
            });
        return ads;
    }
    // Advances engine time in steps of 1/80 s and empties the mailbox after each frame, so
    // handlers run on the test's own thread. The small tolerance keeps rounding from adding a
    // frame: 0.1 s is meant to be 8 frames.
    void run(double seconds) {
        const double end = sw::Time::unscaledTime() + seconds;
        while (sw::Time::unscaledTime() + 1e-9 < end) {
            sw::engine::frame(1.0f / 80);
            box.step();
        }
    }
};

TEST_F(AdsControllerTest, StartLoadsForTheTrimmedUnitWithTheGamesRequest) {
    startService(Mode::Watch);
    sw::log::Capture log;
    place(" \t rewarded-unit-7 \r\n");
    run(1.6);
    EXPECT_EQ(service->lastUnitId(), "rewarded-unit-7");
    const sw::ads::AdRequest r = service->lastRequest();
    ASSERT_EQ(r.testDevices.size(), 2u);
    EXPECT_EQ(r.testDevices[0], "SIMULATOR");
    EXPECT_EQ(r.testDevices[1].size(), 32u);
    // The second device id is checked by its form, 32 hexadecimal digits, and not by its value;
    // npos means that no other character was found.
    EXPECT_EQ(r.testDevices[1].find_first_not_of("0123456789ABCDEFabcdef"), std::string::npos);
    EXPECT_EQ(r.keywords, std::vector<std::string>{"game"});
    EXPECT_FALSE(r.tagForChildDirectedTreatment);
    EXPECT_EQ(r.extras.at("color_bg"), "9B30FF");
    EXPECT_TRUE(log.contains("HandleRewardBasedVideoLoaded event received"));
    EXPECT_TRUE(service->IsLoaded());
}

TEST_F(AdsControllerTest, AWatchedVideoLogsEveryEventAndANewLoadFollowsTheClose) {
    startService(Mode::Reward);
    sw::AdsController* ads = place("unit");
    run(1.6);
    // Starts after the first load, so the single Loaded line counted at the end must come from the
    // load that follows the close.
    sw::log::Capture log;
    ads->ShowRewardBasedVideo();
    // Showing uses up the loaded video at once, before any frame runs.
    EXPECT_FALSE(service->IsLoaded());
    run(6.1);
    const char* expected[] = {"HandleRewardBasedVideoOpened event received", "HandleRewardBasedVideoStarted event received",
                              "HandleRewardBasedVideoRewarded event received for 1 reward",
                              "HandleRewardBasedVideoClosed event received"};
    // Walks the log and moves on at each expected line in turn, so other lines may lie between
    // them but the order must hold. The bound is tested first, which keeps expected[at] inside the
    // array after the last match.
    size_t at = 0;
    for (auto& [level, line] : log.lines())
        if (at < std::size(expected) && line == expected[at]) ++at;
    EXPECT_EQ(at, std::size(expected)) << "each line, in this order";
    run(1.6);
    EXPECT_TRUE(service->IsLoaded()) << "the next video was asked for at the close";
    EXPECT_EQ(log.count("HandleRewardBasedVideoLoaded event received"), 1);
}

TEST_F(AdsControllerTest, ShowingWithNothingLoadedOnlyLogs) {
    startService(Mode::NoFill);
    sw::log::Capture log;
    sw::AdsController* ads = place("unit");
    run(1.6);
    EXPECT_TRUE(log.contains("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
    ads->ShowRewardBasedVideo();
    run(0.1);
    EXPECT_TRUE(log.contains("Reward based video ad is not ready yet"));
    EXPECT_FALSE(service->view().showing);
    run(5);
    // A new load follows a close, not a failure. Five more seconds pass here, and the count of 1
    // shows that the controller did not ask again.
    EXPECT_EQ(log.count("HandleRewardBasedVideoFailedToLoad"), 1) << "no retry of its own";
}

TEST_F(AdsControllerTest, ConsumersHearTheRewardOnTheFrameThreadWhileSubscribed) {
    startService(Mode::Reward);
    sw::AdsController* ads = place("unit");
    // The video object exists only after the controller has started, so a few frames must pass
    // before anyone can subscribe.
    run(0.1);
    ASSERT_NE(ads->rewardBasedVideo, nullptr);
    std::vector<std::thread::id> continueRuns, buttonRuns;
    ads->rewardBasedVideo->OnAdRewarded.subscribe([&](auto&, auto&) { continueRuns.push_back(std::this_thread::get_id()); });
    // The returned token is what unsubscribe needs later, so a consumer that can go away has to
    // keep it.
    auto button = ads->rewardBasedVideo->OnAdRewarded.subscribe([&](auto&, auto&) { buttonRuns.push_back(std::this_thread::get_id()); });
    run(1.6);
    ads->ShowRewardBasedVideo();
    run(6.1);
    ads->rewardBasedVideo->OnAdRewarded.unsubscribe(button);  // its screen was closed
    run(1.6);
    ads->ShowRewardBasedVideo();
    run(6.1);
    // Two videos are watched and the button leaves after the first, which gives two runs and one.
    // Each recorded id must be this thread's, because step() runs the handlers here.
    EXPECT_EQ(continueRuns, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
    EXPECT_EQ(buttonRuns, (std::vector<std::thread::id>(1, std::this_thread::get_id())));
}

// Two separate causes give a null rewardBasedVideo: no running service, logged as a warning, and
// no hand-over function, logged as an error. Consumers must check the pointer before subscribing.
TEST_F(AdsControllerTest, WithoutAHandOverOrAServiceThereIsNoVideo) {
    sw::log::Capture log;
    sw::AdsController* noService = place("unit");
    run(0.1);
    EXPECT_EQ(noService->rewardBasedVideo, nullptr);
    EXPECT_TRUE(log.contains(sw::log::Level::Warning, "No ads service runs"));
    startService(Mode::Reward);
    sw::AdsController* noHandOver = place("unit", false);
    run(0.1);
    EXPECT_EQ(noHandOver->rewardBasedVideo, nullptr);
    EXPECT_TRUE(log.contains(sw::log::Level::Error, "AdsController has nothing to hand"));
    // The first holder is still in the world; the controller placed last is the one that
    // `instance` refers to.
    EXPECT_EQ(sw::AdsController::instance.get(), noHandOver);
    EXPECT_EQ(sw::GameConfig::instance->rewardedVideoPeriod, 30);
}

TEST(TrimUnitId, BlanksAndLineBreaksGo) {
    EXPECT_EQ(sw::trimUnitId("  a/b \n"), "a/b");
    EXPECT_EQ(sw::trimUnitId("\r\n\t"), "");
    // Blanks go from the ends only; one inside the id stays.
    EXPECT_EQ(sw::trimUnitId("x y"), "x y");
}

}  // namespace
