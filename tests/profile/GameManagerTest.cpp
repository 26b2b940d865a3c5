// The player profile: defaults of a new player, stored switches, the gift timer's file time.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/World.h"
#include "platform/store/Prefs.h"
#include "profile/GameManager.h"

using namespace sw;

using namespace std::chrono_literals;

namespace {

// 2023-11-14 22:13:20 UTC.
constexpr double kUtc = 1'700'000'000.0;

// Each test starts with an empty in-memory store and a clock frozen at kUtc whose local time runs
// one hour (3600 s) ahead of UTC. Time moves only when a test advances it, so gift times can be
// compared exactly. The fake is cleared afterwards so that it does not reach tests that follow.
struct GameManagerTest : ::testing::Test {
    void SetUp() override {
        sw::log::setQuiet(true);
        sw::setPrefs(sw::makeMemoryPrefs());
        sw::clock::setFake(kUtc, 3600);
    }
    void TearDown() override { sw::clock::clearFake(); }
};

// The getters run first and the store is inspected last, so a getter that saved its own default
// would show up as an entry.
TEST_F(GameManagerTest, NewPlayerReadsDefaultsAndStoresNothing) {
    EXPECT_EQ(GameManager::Apple(), 500);
    EXPECT_TRUE(GameManager::Sound());
    EXPECT_TRUE(GameManager::Vibration());
    EXPECT_EQ(GameManager::HighScore(), 0);
    EXPECT_EQ(GameManager::HighStage(), 0);
    EXPECT_TRUE(GameManager::GiftAvalible());
    EXPECT_TRUE(sw::prefs().entries().empty()) << "reads never write";
}

TEST_F(GameManagerTest, ANewPlayersGiftIsDueOnTheRunningDeviceClockToo) {
    // The missing time reads as "now": it must be read before the now it is compared with, which a
    // clock that moves between the two reads shows (the fake clock stands still).
    sw::clock::clearFake();
    // The real clock may well not tick between two reads on a single try, so the read is repeated
    // 200 times. ASSERT stops at the first miss, and the message tells which read it was.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(GameManager::GiftAvalible()) << "read " << i;
    // With no stored time the gift instant is read first and now second, so the difference is zero
    // or slightly negative.
    EXPECT_LE(GameManager::RemendingTimeSpanForGift().count(), 0);
}

// Both switches run through the same steps by way of function pointers, so another switch needs
// just one more Case with its key, getter and setter.
TEST_F(GameManagerTest, SwitchesStoreOneOrZeroAndOnlyOneReadsOn) {
    struct Case {
        const char* key;
        bool (*get)();
        void (*set)(bool);
    };
    for (const Case& c : {Case{"GameSound", &GameManager::Sound, &GameManager::setSound},
                          Case{"GameVibration", &GameManager::Vibration, &GameManager::setVibration}}) {
        SCOPED_TRACE(c.key);
        c.set(false);
        // The fallback of -1 tells a stored 0 from a key that was not written.
        EXPECT_EQ(sw::prefs().getInt(c.key, -1), 0);
        EXPECT_FALSE(c.get());
        c.set(true);
        EXPECT_EQ(sw::prefs().getInt(c.key, -1), 1);
        EXPECT_TRUE(c.get());
        // The getter has to compare with 1 exactly: 2 and -1 would read as on if it merely tested
        // for a non-zero value.
        for (int stored : {2, -1, 0}) {
            sw::prefs().setInt(c.key, stored);
            EXPECT_FALSE(c.get()) << stored;
        }
    }
}

// The key names are spelled out here because saved profiles depend on them: renaming a key in the
// code would lose the player's stored value.
TEST_F(GameManagerTest, BestResultsAndApplesUseTheirKeysUnclamped) {
    GameManager::setHighScore(41);
    GameManager::setHighStage(9);
    GameManager::setApple(0);
    EXPECT_EQ(sw::prefs().getInt("Player's HighScore"), 41);
    EXPECT_EQ(sw::prefs().getInt("Player's HighStage"), 9);
    // Zero is also a plausible fallback, so -1 is passed to prove that setApple(0) really wrote
    // the key.
    EXPECT_EQ(sw::prefs().getInt("Player's Apple", -1), 0);
    EXPECT_EQ(GameManager::Apple(), 0);
    // A negative count passes through the setter and getter unchanged; a caller that needs a lower
    // bound has to apply it itself.
    GameManager::setApple(-5);
    EXPECT_EQ(GameManager::Apple(), -5);
}

TEST_F(GameManagerTest, SettersTellTheirListenersWhileTheyListen) {
    int playRefreshes = 0;
    int appleShown = -1;
    GameManager::setScore(3);  // no controller: only stored
    EXPECT_EQ(GameManager::score(), 3);
    {
        // The connections live as long as these two variables, so the end of the block is what
        // disconnects both listeners.
        auto play = GameManager::runChanged.connect([&] { ++playRefreshes; });
        auto apples = GameManager::appleChanged.connect([&](int n) { appleShown = n; });
        GameManager::setScore(4);
        GameManager::setStage(2);
        // One refresh came from setScore and one from setStage, as both raise runChanged; the
        // earlier setScore(3) ran before anyone was connected.
        EXPECT_EQ(playRefreshes, 2);
        EXPECT_EQ(GameManager::score(), 4);
        EXPECT_EQ(GameManager::Stage(), 2);
        GameManager::setApple(612);
        EXPECT_EQ(appleShown, 612);
    }
    // Dropped connections hear nothing more.
    GameManager::setScore(5);
    // A listener still connected would turn appleShown from 612 into 7.
    GameManager::setApple(7);
    EXPECT_EQ(playRefreshes, 2);
    EXPECT_EQ(appleShown, 612);
}

// The gift is set 600 s ahead and the clock is then moved in two steps, 599.5 s and 0.5 s. Both
// are exact in a double, so their sum lands on the due instant itself, and the comparison there
// has to include equality.
TEST_F(GameManagerTest, GiftIsDueAtItsInstantAndNotBefore) {
    GameManager::setNextGiftTime(GameManager::Now() + 10min);
    EXPECT_FALSE(GameManager::GiftAvalible());
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(GameManager::RemendingTimeSpanForGift()), 600s);
    sw::clock::advance(599.5);
    EXPECT_FALSE(GameManager::GiftAvalible());
    sw::clock::advance(0.5);
    EXPECT_TRUE(GameManager::GiftAvalible()) << "due at the instant itself";
    sw::clock::advance(3600);
    EXPECT_TRUE(GameManager::GiftAvalible());
    // The remaining time is not clamped at zero: an hour past the due instant it is negative,
    // which code that displays it must expect.
    EXPECT_LT(GameManager::RemendingTimeSpanForGift().count(), 0);
}

TEST_F(GameManagerTest, NextGiftIsAWindowsFileTimeThatKeepsItsInstantAcrossTimeZones) {
    GameManager::setNextGiftTime(GameManager::Now());
    // Ticks of 100 ns since 1601-01-01 UTC: the Unix epoch is 11644473600 s later.
    long long expected = (1'700'000'000LL + 11'644'473'600LL) * 10'000'000LL;
    // The sum is 13,344,473,600 s, or 133,444,736,000,000,000 ticks, which needs 64 bits. The fake
    // clock's one-hour local offset does not appear in it, so the stored value has to be converted
    // from local time back to UTC.
    EXPECT_EQ(sw::prefs().getString("LastBonusTime"), std::to_string(expected));

    GameManager::setNextGiftTime(GameManager::Now() + 10min);
    auto localBefore = GameManager::NextGiftTime();
    // The offset goes from +1 h to -5 h while the UTC instant stays put, so the local reading
    // drops by 6 h. Now shifts by the same amount, which leaves the remaining time at 600 s.
    sw::clock::setFakeOffset(-5 * 3600);
    EXPECT_EQ(GameManager::NextGiftTime(), localBefore - 6h) << "same instant, new local reading";
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(GameManager::RemendingTimeSpanForGift()), 600s);
}

TEST_F(GameManagerTest, DamagedGiftTimeMakesTheGiftDueNow) {
    sw::log::Capture log;
    // Among these are a plain word, a number followed by a letter, and a number too large for 64
    // bits. Parsing has to reject trailing characters and overflow, not just text without digits.
    for (const char* bad : {"soon", "", "12x", "99999999999999999999999"}) {
        sw::prefs().setString("LastBonusTime", bad);
        EXPECT_TRUE(GameManager::GiftAvalible()) << bad;
    }
    EXPECT_TRUE(log.contains(sw::log::Level::Warning, "LastBonusTime"));
}

TEST_F(GameManagerTest, ScreenSizesFollowTheMainCamera) {
    sw::engine::reset();
    // After the reset there is no main camera, and both sizes fall back to 0 instead of failing.
    EXPECT_EQ(GameManager::ScreenHeight(), 0.0f);
    EXPECT_EQ(GameManager::ScreenWidth(), 0.0f);
    sw::SceneObject* cam = sw::world().create("Main Camera");
    cam->addComponent<sw::Camera>()->orthographicSize = 8.0f;
    // The height is twice the orthographic size, 2 * 8 = 16. The width scales it by the 720 by
    // 1280 portrait screen: 16 / 1280 * 720 = 9.
    EXPECT_FLOAT_EQ(GameManager::ScreenHeight(), 16.0f);
    EXPECT_FLOAT_EQ(GameManager::ScreenWidth(), 16.0f / 1280.0f * 720.0f);
    sw::world().destroyImmediate(cam);
    // No frame runs between the removal and this read, so the sizes must look the camera up anew
    // and not keep an earlier one.
    EXPECT_EQ(GameManager::ScreenHeight(), 0.0f);
    sw::engine::reset();
}

}  // namespace
