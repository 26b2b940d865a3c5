// The hand-over of a service's events to the frame thread: handlers run only there, in order,
// with their arguments; a handler gone before the hand-over is not called, nor is any once the
// adapter is gone.
#include <gtest/gtest.h>

#include "AdsRecorder.h"
#include "platform/ads/FrameThreadVideo.h"

namespace {

using Strings = std::vector<std::string>;

// A service whose events the test raises from a thread of its own.
struct ThreadedVideo final : sw::ads::RewardedVideo {
    bool loaded = false;
    int shows = 0;
    bool IsLoaded() const override { return loaded; }
    void LoadAd(const sw::ads::AdRequest&, const std::string&) override {}
    void Show() override { ++shows; }
    template <class F>
    void onThread(F f) {
        std::thread t(f);
        t.join();
    }
};

// What the step caller does: a locked list, run on the frame thread at its next step.
struct Mailbox {
    std::mutex lock;
    std::vector<std::function<void()>> pending;
    sw::ads::FrameThreadVideo::Post post() {
        return [this](std::function<void()> f) {
            std::lock_guard g(lock);
            pending.push_back(std::move(f));
        };
    }
    void step() {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard g(lock);
            now.swap(pending);
        }
        for (auto& f : now) f();
    }
};

TEST(FrameThreadVideo, EventsFromAnotherThreadRunOnTheFrameThreadInOrder) {
    auto shared = std::make_shared<ThreadedVideo>();
    ThreadedVideo& inner = *shared;
    Mailbox box;
    sw::ads::FrameThreadVideo video(shared, box.post());
    adstest::Recorder rec;
    rec.listen(video);
    inner.onThread([&] {
        inner.OnAdFailedToLoad.raise(inner, {"No fill"});
        inner.OnAdLoaded.raise(inner, {});
        inner.OnAdRewarded.raise(inner, {"reward", 1});
        inner.OnAdClosed.raise(inner, {});
    });
    EXPECT_TRUE(rec.events().empty()) << "nothing runs before the frame's step";
    box.step();
    EXPECT_EQ(rec.events(), (Strings{"failed: No fill", "loaded", "rewarded 1 reward", "closed"}));
    EXPECT_TRUE(rec.allOn(std::this_thread::get_id()));
    // Queries and commands go straight through.
    inner.loaded = true;
    EXPECT_TRUE(video.IsLoaded());
    video.Show();
    EXPECT_EQ(inner.shows, 1);
}

TEST(FrameThreadVideo, AHandlerRemovedBeforeTheStepIsNotCalled) {
    auto shared = std::make_shared<ThreadedVideo>();
    ThreadedVideo& inner = *shared;
    Mailbox box;
    sw::ads::FrameThreadVideo video(shared, box.post());
    Strings seen;
    auto first = video.OnAdRewarded.subscribe([&](auto&, auto&) { seen.push_back("continue"); });
    video.OnAdRewarded.subscribe([&](auto&, auto&) { seen.push_back("button"); });
    inner.onThread([&] { inner.OnAdRewarded.raise(inner, {"reward", 1}); });
    video.OnAdRewarded.unsubscribe(first);  // the screen went away meanwhile
    box.step();
    EXPECT_EQ(seen, Strings{"button"});
}

TEST(FrameThreadVideo, AHandlerMayRemoveAnotherDuringTheSameEvent) {
    auto shared = std::make_shared<ThreadedVideo>();
    ThreadedVideo& inner = *shared;
    Mailbox box;
    sw::ads::FrameThreadVideo video(shared, box.post());
    Strings seen;
    sw::ads::Event<sw::ads::Reward>::Subscription second = 0;
    video.OnAdRewarded.subscribe([&](auto&, auto&) {
        seen.push_back("first");
        video.OnAdRewarded.unsubscribe(second);
    });
    second = video.OnAdRewarded.subscribe([&](auto&, auto&) { seen.push_back("second"); });
    inner.onThread([&] { inner.OnAdRewarded.raise(inner, {"reward", 1}); });
    box.step();
    EXPECT_EQ(seen, Strings{"first"});
}

TEST(FrameThreadVideo, NothingIsRaisedOnceTheAdapterIsGone) {
    auto shared = std::make_shared<ThreadedVideo>();
    ThreadedVideo& inner = *shared;
    Mailbox box;
    Strings seen;
    {
        sw::ads::FrameThreadVideo video(shared, box.post());
        video.OnAdClosed.subscribe([&](auto&, auto&) { seen.push_back("closed"); });
        inner.onThread([&] { inner.OnAdClosed.raise(inner, {}); });
    }
    box.step();  // posted before the adapter went, run after
    inner.onThread([&] { inner.OnAdClosed.raise(inner, {}); });
    box.step();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(inner.OnAdClosed.count(), 0u) << "the adapter let go of the service";
}

TEST(FrameThreadVideo, SubscriptionsAreNeverReusedAcrossEvents) {
    ThreadedVideo a, b;
    const auto x = a.OnAdRewarded.subscribe([](auto&, auto&) {});
    const auto y = b.OnAdRewarded.subscribe([](auto&, auto&) {});
    EXPECT_NE(x, y);
    b.OnAdRewarded.unsubscribe(x);  // an id of another video removes nothing here
    EXPECT_EQ(b.OnAdRewarded.count(), 1u);
}

}  // namespace
