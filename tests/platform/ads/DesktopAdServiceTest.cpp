// The desktop service: seeded loads that fill or fail by mode, the video's timeline (pay-out at the
// end, closing early, skip mode), events raised on the service's own thread, which the frame clock
// wakes only when something falls due.
#include <gtest/gtest.h>

#include <condition_variable>

#include "AdsRecorder.h"
#include "platform/ads/DesktopAdService.h"

namespace {

using sw::ads::DesktopAdService;
using sw::ads::Mode;
using Strings = std::vector<std::string>;

// Drives the service through loads and shows and compares the recorded event texts. These settings
// fix the times the tests count on: a load is answered after 0.3 to 1.5 s, a video pays out at 5 s
// and its end card lasts until 6 s. Rig joins a service on the frame clock to a recorder and moves
// time by hand, so seconds of video need no real waiting. The wall clock's test builds its own
// service with far shorter times and waits on a condition variable.
sw::ads::AdSettings settings(float fillRate = 1.0f) {
    sw::ads::AdSettings s;
    s.fillRate = fillRate;
    s.minLoadDelay = 0.3f;
    s.maxLoadDelay = 1.5f;
    s.duration = 5.0f;
    s.closeAfter = 1.0f;
    s.skipAfter = 2.0f;
    s.endCard = 1.0f;
    s.adverts = {{"Sprites/Knives/knife_katana", "KATANA", "caption", {}}, {"Sprites/Knives/knife_axe", "AXE", "caption", {}}};
    return s;
}

// A service on the frame clock, stepped in 1/80 s frames like a headless run.
struct Rig {
    DesktopAdService service;
    adstest::Recorder rec;
    double now = 0;
    explicit Rig(Mode mode, uint64_t seed = 7, float fillRate = 1.0f) : service(mode, settings(fillRate), seed, DesktopAdService::Clock::Frames) {
        rec.listen(service);
    }
    void run(double seconds) {
        const double end = now + seconds;
        // 1/80 has no exact binary form, so the sum of frames drifts a little; without the slack a
        // run could take one frame too many. run(0.2) is 16 frames.
        while (now < end - 1e-9) {
            now += 1.0 / 80;
            // Tests read the recorder right after run(), so they count on the service's thread
            // having raised what fell due by the time advance() returns.
            service.advance(now);
        }
    }
    // Loads and returns the seconds until the load was answered.
    double load() {
        service.LoadAd({}, "unit");
        const size_t before = rec.events().size();
        // An unanswered load gives up after 10 s of frame time, far beyond the longest delay of
        // 1.5 s, so the test fails instead of looping for good.
        const double from = now;
        while (rec.events().size() == before && now - from < 10) run(1.0 / 80);
        return now - from;
    }
};

TEST(DesktopAdService, ModesDecideWhetherALoadFills) {
    // Only Watch heeds the fill rate: Reward and Skip fill even at 0, and NoFill fails even at 1.
    struct Case {
        Mode mode;
        float fillRate;
        const char* answer;
    } cases[] = {
        {Mode::Watch, 1.0f, "loaded"},     {Mode::Watch, 0.0f, "failed: No fill"}, {Mode::Reward, 0.0f, "loaded"},
        {Mode::Skip, 0.0f, "loaded"},      {Mode::NoFill, 1.0f, "failed: No fill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sw::ads::modeName(c.mode));
        Rig rig(c.mode, 7, c.fillRate);
        const double took = rig.load();
        EXPECT_GE(took, 0.3 - 1e-9);
        // A delay ends between two frames but is answered on a frame, so the measured time may
        // exceed the longest delay by up to one frame.
        EXPECT_LE(took, 1.5 + 1.0 / 80);
        EXPECT_EQ(rig.rec.events(), Strings{c.answer});
        EXPECT_EQ(rig.service.IsLoaded(), std::string(c.answer) == "loaded");
        EXPECT_TRUE(rig.rec.noneOn(std::this_thread::get_id())) << "events come from the service's thread";
    }
}

TEST(DesktopAdService, LoadDelaysRepeatForASeedAndVaryAcrossSeeds) {
    auto delays = [](uint64_t seed) {
        Rig rig(Mode::Reward, seed);
        std::vector<double> out;
        // Measured delays are whole frames, about a hundred possible values, so two seeds could
        // agree on one load by chance; four in a row hardly will.
        for (int i = 0; i < 4; ++i) {
            out.push_back(rig.load());
            rig.service.Show();
            // 5 s of video and 1 s of end card fit in 6.5 s. The video must be gone before the
            // next round, as a load asked for while busy is ignored.
            rig.run(6.5);  // watched and closed
        }
        return out;
    };
    EXPECT_EQ(delays(3), delays(3));
    EXPECT_NE(delays(3), delays(4));
}

TEST(DesktopAdService, WatchedToTheEndPaysOutThenCloses) {
    Rig rig(Mode::Watch);
    rig.load();
    rig.service.Show();
    EXPECT_FALSE(rig.service.IsLoaded()) << "showing consumes the video";
    EXPECT_TRUE(rig.service.view().showing);
    // Stops just short of the pay-out at 5 s; the next run goes to 5.1 s, past it, and the last to
    // 6.1 s, past the end card.
    rig.run(4.9);
    EXPECT_EQ(rig.rec.events(), (Strings{"loaded", "opening", "started"}));
    EXPECT_FALSE(rig.service.view().rewarded);
    rig.run(0.2);
    EXPECT_EQ(rig.rec.events().back(), "rewarded 1 reward");
    EXPECT_TRUE(rig.service.view().rewarded);
    rig.run(1.0);
    EXPECT_EQ(rig.rec.events(), (Strings{"loaded", "opening", "started", "rewarded 1 reward", "closed"}));
    EXPECT_FALSE(rig.service.view().showing);
    EXPECT_EQ(rig.service.videosShown(), 1);
}

TEST(DesktopAdService, ClosingBeforeTheEndGivesNoRewardAndANewLoadWorks) {
    Rig rig(Mode::Watch);
    rig.load();
    rig.service.Show();
    rig.run(0.5);
    // At 0.5 s the button, due at 1 s, is not up, and the request is dropped rather than kept: the
    // video still shows at 1.1 s, when it has become closable.
    rig.service.requestClose();  // the close button is not up yet
    rig.run(0.1);
    EXPECT_TRUE(rig.service.view().showing);
    EXPECT_FALSE(rig.service.view().closable);
    rig.run(0.5);
    EXPECT_TRUE(rig.service.view().closable);
    rig.service.requestClose();
    rig.run(1.0 / 80);
    EXPECT_EQ(rig.rec.events(), (Strings{"loaded", "opening", "started", "closed"}));
    // Runs well past 5 s, where the pay-out would have come had the video not been closed.
    rig.run(10);
    EXPECT_EQ(rig.rec.events().size(), 4u) << "no late reward";
    rig.service.requestClose();  // nothing shows: ignored
    EXPECT_EQ(rig.load() > 0, true);
    EXPECT_TRUE(rig.service.IsLoaded());
}

TEST(DesktopAdService, SkipModeClosesEveryVideoBeforeItsEnd) {
    Rig rig(Mode::Skip);
    rig.load();
    rig.service.Show();
    // Skip mode closes at skipAfter, 2 s, well before the pay-out at 5 s; the extra frame lets the
    // close be raised.
    rig.run(2.0 + 1.0 / 80);
    EXPECT_EQ(rig.rec.events(), (Strings{"loaded", "opening", "started", "closed"}));
}

TEST(DesktopAdService, ShowWithoutALoadedVideoAndLoadsWhileBusyAreIgnored) {
    Rig rig(Mode::Watch);
    rig.service.Show();
    rig.run(1);
    EXPECT_TRUE(rig.rec.events().empty());
    EXPECT_FALSE(rig.service.view().showing);
    rig.service.LoadAd({}, "unit");
    rig.service.LoadAd({}, "other");  // already loading
    rig.run(2);
    rig.service.LoadAd({}, "third");  // already loaded
    rig.run(2);
    EXPECT_EQ(rig.rec.events(), Strings{"loaded"});
    // The ignored loads must not replace the identifier of the one that was accepted.
    EXPECT_EQ(rig.service.lastUnitId(), "unit");
}

TEST(DesktopAdService, AMissingUnitIdentifierFailsTheLoad) {
    Rig rig(Mode::Reward);
    rig.service.LoadAd({}, "");
    // Even in Reward mode, where loads otherwise fill, this one fails, and the failure arrives as
    // an event within the longest load delay.
    rig.run(2);
    EXPECT_EQ(rig.rec.events(), Strings{"failed: Missing ad unit id"});
}

TEST(DesktopAdService, AHandlerMayLoadAgainFromInsideAnEvent) {
    Rig rig(Mode::Reward);
    // The handler runs on the service's thread while the event is being raised. It would deadlock
    // if the service raised events while holding a non-recursive lock that LoadAd() takes.
    rig.service.OnAdClosed.subscribe([&](sw::ads::RewardedVideo& v, auto&) { v.LoadAd({}, "again"); });
    rig.load();
    rig.service.Show();
    rig.run(6.1);
    // The new load starts at about 6 s and is answered by 7.5 s; the two runs reach 7.7 s.
    rig.run(1.6);
    EXPECT_EQ(rig.rec.events().back(), "loaded");
    EXPECT_EQ(rig.service.lastUnitId(), "again");
}

// The frame clock wakes the service's thread only for a frame at which something falls due or
// waits to be raised: the answer to a load, the events of a show, the pay-out, the close.
TEST(DesktopAdService, TheFrameClockWakesTheThreadOnlyWhenSomethingFallsDue) {
    Rig rig(Mode::Watch);
    rig.run(10);
    EXPECT_EQ(rig.service.handOvers(), 0u) << "idle";
    rig.load();
    EXPECT_EQ(rig.service.handOvers(), 1u) << "the load's answer";
    // A loaded video that waits to be shown must not wake the thread, so the next count rises by
    // one for the show alone.
    rig.run(3);
    rig.service.Show();
    rig.run(1.0 / 80);
    EXPECT_EQ(rig.service.handOvers(), 2u) << "opening and started";
    rig.run(4.9);
    EXPECT_EQ(rig.service.handOvers(), 2u) << "the video plays on its own";
    rig.run(0.2);
    EXPECT_EQ(rig.service.handOvers(), 3u) << "the pay-out";
    // Asked for at about 5.1 s, during the end card, so the video closes early. The card's own end
    // at 6 s falls inside the next run and must not wake the thread again.
    rig.service.requestClose();
    rig.run(1);
    EXPECT_EQ(rig.service.handOvers(), 4u) << "the close";
    EXPECT_EQ(rig.rec.events(), (Strings{"loaded", "opening", "started", "rewarded 1 reward", "closed"}));
}

TEST(DesktopAdService, TheWallClockRunsOnItsOwn) {
    sw::ads::AdSettings s = settings();
    s.minLoadDelay = s.maxLoadDelay = 0.01f;
    s.duration = 0.02f;
    s.endCard = 0.01f;
    DesktopAdService service(Mode::Reward, s, 1, DesktopAdService::Clock::Wall);
    std::mutex m;
    std::condition_variable cv;
    Strings seen;
    auto note = [&](const char* e) {
        std::lock_guard g(m);
        seen.push_back(e);
        cv.notify_all();
    };
    service.OnAdLoaded.subscribe([&](auto&, auto&) { note("loaded"); });
    service.OnAdRewarded.subscribe([&](auto&, auto&) { note("rewarded"); });
    service.OnAdClosed.subscribe([&](auto&, auto&) { note("closed"); });
    service.LoadAd({}, "unit");
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return !seen.empty(); }));
    // note() needs m on the service's thread, so Show() is not called with it held: had it to wait
    // for that thread, neither could go on.
    lock.unlock();
    service.Show();
    lock.lock();
    // Opening and started have no handler here, so three entries make the full list. The predicate
    // also covers events that came before the wait began.
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (Strings{"loaded", "rewarded", "closed"}));
}

TEST(DesktopAdService, ModeNamesParseBack) {
    for (Mode m : {Mode::Watch, Mode::Reward, Mode::Skip, Mode::NoFill}) {
        Mode back = Mode::Watch;
        EXPECT_TRUE(sw::ads::parseMode(sw::ads::modeName(m), back));
        EXPECT_EQ(back, m);
    }
    Mode m = Mode::Skip;
    // Names match exactly, so capitals and a trailing space are refused, and a refused name leaves
    // the output as it was, here Skip.
    for (const char* bad : {"", "Watch", "fill", "reward "}) EXPECT_FALSE(sw::ads::parseMode(bad, m)) << bad;
    EXPECT_EQ(m, Mode::Skip);
}

}  // namespace
