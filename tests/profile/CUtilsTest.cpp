// Preference helpers: booleans, the double text form, action timers, flags, links, scene helpers.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <locale>

#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/Prefs.h"
#include "profile/CUtils.h"

using namespace sw;

namespace {

// Checks the preference helpers against an in-memory store and a fake clock, so nothing depends on
// real time. SetUp gives each test a fresh store and a clock standing at 1,700,000,000 s with a
// 7200 s offset, which the helpers read as local time 1,700,007,200. Several tests look at the
// same value twice, through CUtils and through the raw keys in the store, which fixes the stored
// form as well as the result. TearDown undoes the process-wide clock and locale; the scene test
// resets the engine itself.
struct CUtilsTest : ::testing::Test {
    void SetUp() override {
        sw::log::setQuiet(true);
        sw::setPrefs(sw::makeMemoryPrefs());
        sw::clock::setFake(1'700'000'000.0, 7200);
    }
    void TearDown() override {
        sw::clock::clearFake();
        // The global locale belongs to the whole process, so a comma locale left by the round-trip
        // test would otherwise reach the tests after it.
        std::locale::global(std::locale::classic());
    }
};

TEST_F(CUtilsTest, BoolsAreStoredAsOneOrZero) {
    EXPECT_TRUE(CUtils::GetBool("sound_enabled", true));
    EXPECT_FALSE(CUtils::GetBool("sound_enabled", false));
    // Reading with a default must not write that default into the store.
    EXPECT_FALSE(sw::prefs().hasKey("sound_enabled"));
    CUtils::SetBool("sound_enabled", false);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(sw::prefs().getInt("sound_enabled", -1), 0);
    EXPECT_FALSE(CUtils::GetBool("sound_enabled", true));
    CUtils::SetBool("sound_enabled", true);
    EXPECT_EQ(sw::prefs().getInt("sound_enabled", -1), 1);
}

// A decimal comma for the C++ global locale, as a device set to such a language would have.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(CUtilsTest, DoublesReadBackBitForBitWhateverTheDecimalSeparator) {
    // Edge values for the text form: both zeros, fractions with no exact binary form, the smallest
    // subnormal, the largest finite double and infinity.
    const double values[] = {0.0, -0.0, 0.1, 1.0 / 3.0, -2.5, 1712345678.123456, 1e300, -1e-300,
                             5e-324, DBL_MAX, DBL_MIN, std::numeric_limits<double>::infinity()};
    for (double v : values) {
        // The previous pass left the comma locale in place; without this reset both texts would be
        // made under it and the comparison would prove nothing.
        std::locale::global(std::locale::classic());
        std::string written = CUtils::DoubleToString(v);
        // The locale owns the facet and deletes it with its last reference, so the bare new needs
        // no delete.
        std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
        EXPECT_EQ(CUtils::DoubleToString(v), written) << "the locale does not change the text";
        // Bits are compared because == holds between 0.0 and -0.0 and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<uint64_t>(CUtils::StringToDouble(written)), std::bit_cast<uint64_t>(v)) << written;
        CUtils::SetDouble("d", v);
        EXPECT_EQ(std::bit_cast<uint64_t>(CUtils::GetDouble("d")), std::bit_cast<uint64_t>(v));
    }
}

TEST_F(CUtilsTest, TimesAreWrittenInPlainDecimalWithTheirFraction) {
    EXPECT_EQ(CUtils::DoubleToString(1712345678.5), "1712345678.5");
    EXPECT_EQ(CUtils::DoubleToString(1e20), "100000000000000000000");
    EXPECT_EQ(CUtils::DoubleToString(0.25), "0.25");
}

TEST_F(CUtilsTest, TextsThatAreNotPlainNumbers) {
    sw::log::Capture log;
    struct Case {
        const char* text;
        double value;
    };
    // One comma is taken as the decimal point and a leading plus is accepted, but the whole text
    // has to be a number: "1.5x" gives 0, not 1.5, and a leading space also gives 0.
    for (const Case& c : {Case{"", 0}, Case{"0,5", 0.5}, Case{"1712345678,25", 1712345678.25}, Case{"+2", 2},
                          Case{"abc", 0}, Case{"1.5x", 0}, Case{" 3", 0}}) {
        EXPECT_EQ(CUtils::StringToDouble(c.text), c.value) << '"' << c.text << '"';
    }
    EXPECT_TRUE(log.contains(sw::log::Level::Warning, "\"abc\" is not a number"));
    EXPECT_EQ(CUtils::GetDouble("never", 4.5), 4.5);
    sw::prefs().setString("empty", "");
    // The default stands in only for a missing key, not for one that holds an empty text.
    EXPECT_EQ(CUtils::GetDouble("empty", 4.5), 0.0) << "an empty stored string reads as 0";
}

TEST_F(CUtilsTest, ClockIsLocalSecondsSince1970) {
    EXPECT_DOUBLE_EQ(CUtils::GetCurrentTime(), 1'700'000'000.0 + 7200);
    EXPECT_DOUBLE_EQ(CUtils::GetCurrentTimeInDays(), (1'700'000'000.0 + 7200) / 86400);
    EXPECT_DOUBLE_EQ(CUtils::GetCurrentTimeInMills(), (1'700'000'000.0 + 7200) * 1000);
}

TEST_F(CUtilsTest, ActionAvailableFirstTimeLeavesNoKeyThenCountsWholeSeconds) {
    EXPECT_TRUE(CUtils::IsActionAvailable("rewarded_video", 30, true));
    EXPECT_FALSE(sw::prefs().hasKey("rewarded_video_time"));
    EXPECT_EQ(CUtils::GetActionDeltaTime("rewarded_video"), 0.0) << "not the time since 1970";

    CUtils::SetActionTime("rewarded_video");
    // Exact equality works because the fake clock moves only when advanced.
    EXPECT_EQ(CUtils::GetActionTime("rewarded_video"), CUtils::GetCurrentTime());
    EXPECT_FALSE(CUtils::IsActionAvailable("rewarded_video", 30, true));
    sw::clock::advance(29.9);
    EXPECT_FALSE(CUtils::IsActionAvailable("rewarded_video", 30, true)) << "29.9 s count as 29";
    // Near 1.7e9 neighbouring doubles lie about 2.4e-7 apart, so 29.9 cannot come back exactly and
    // needs the tolerance.
    EXPECT_NEAR(CUtils::GetActionDeltaTime("rewarded_video"), 29.9, 1e-6) << "the delta is not truncated";
    sw::clock::advance(0.1);
    EXPECT_TRUE(CUtils::IsActionAvailable("rewarded_video", 30, true));
}

TEST_F(CUtilsTest, ActionNotAvailableFirstTimeStartsItsWaitNow) {
    // With false as the last argument the query itself writes the stamp, so asking starts the
    // wait.
    EXPECT_FALSE(CUtils::IsActionAvailable("daily", 30, false));
    EXPECT_EQ(CUtils::GetActionTime("daily"), CUtils::GetCurrentTime());
    sw::clock::advance(29);
    // This second refusal must not stamp again, or the action would still be waiting one second
    // later, at 30.
    EXPECT_FALSE(CUtils::IsActionAvailable("daily", 30, false));
    sw::clock::advance(1);
    EXPECT_TRUE(CUtils::IsActionAvailable("daily", 30, false));
}

TEST_F(CUtilsTest, ClockSetBackKeepsTheActionUnavailableUntilItPassesTheStamp) {
    CUtils::SetActionTime("rewarded_video");
    sw::clock::advance(-3600);
    // Even a wait of 0 is refused here, since the elapsed time is -3600.
    EXPECT_FALSE(CUtils::IsActionAvailable("rewarded_video", 0, true));
    EXPECT_LT(CUtils::GetActionDeltaTime("rewarded_video"), 0);
    // From -3600 this brings the clock to 30 s past the stamp, exactly the wait asked for below.
    sw::clock::advance(3600 + 30);
    EXPECT_TRUE(CUtils::IsActionAvailable("rewarded_video", 30, true));
}

TEST_F(CUtilsTest, StampsWithAGivenTimeReadBackIdentically) {
    const double stamp = 1700007200.123456789;
    CUtils::SetActionTime("x", stamp);
    // The key is the action's name with "_time" added, and the value is kept as text in the
    // DoubleToString form.
    EXPECT_EQ(sw::prefs().getString("x_time"), CUtils::DoubleToString(stamp));
    EXPECT_EQ(CUtils::GetActionTime("x"), stamp);
    sw::prefs().setString("bad_time", "garbage");
    sw::log::Capture log;
    EXPECT_EQ(CUtils::GetActionTime("bad"), 0.0);
}

TEST_F(CUtilsTest, OneOffFlags) {
    EXPECT_FALSE(CUtils::IsGameRated());
    CUtils::SetRateGame();
    EXPECT_TRUE(CUtils::IsGameRated());
    EXPECT_EQ(sw::prefs().getInt("rate_game"), 1);
    EXPECT_FALSE(CUtils::IsLikedFbPage("spinwood"));
    CUtils::SetLikeFbPage("spinwood");
    EXPECT_EQ(sw::prefs().getInt("like_page_spinwood"), 1);
    EXPECT_TRUE(CUtils::IsLikedFbPage("spinwood"));
    EXPECT_FALSE(CUtils::IsLikedFbPage("other"));
}

TEST_F(CUtilsTest, StoreAndSocialLinks) {
    // The list of opened addresses may already hold entries from other tests, so positions are
    // counted from here.
    size_t before = sw::device::openedUrls().size();
    CUtils::OpenStore();
    CUtils::OpenStore("org.example.other game");
    // The desktop refuses the social app's scheme, so the page opens on the web.
    CUtils::LikeFacebookPage("12345");
    const auto& urls = sw::device::openedUrls();
    ASSERT_EQ(urls.size(), before + 3);
    EXPECT_EQ(urls[before], "https://play.google.com/store/apps/details?id=com.spinwood.game");
    // The space in the id has to be escaped as %20.
    EXPECT_EQ(urls[before + 1], "https://play.google.com/store/apps/details?id=org.example.other%20game");
    EXPECT_EQ(urls[before + 2], "https://www.facebook.com/12345");
    // Opening the page also sets its liked flag; nothing here calls SetLikeFbPage.
    EXPECT_TRUE(CUtils::IsLikedFbPage("12345"));
}

TEST_F(CUtilsTest, SceneHelpersGoThroughTheFaderOrLoadAtTheEndOfTheFrame) {
    sw::engine::reset();
    // Static so that the fader's lambda, which captures nothing, can write to it; it outlives the
    // test, hence the clear.
    static std::string faded;
    faded.clear();
    sw::log::Capture log;
    CUtils::LoadScene("GameScene", true);
    EXPECT_TRUE(log.contains(sw::log::Level::Error, "No screen fader"));
    EXPECT_TRUE(sw::scenes::loading()) << "without a fader the scene still loads";

    // Drops the load the fallback has just started, which would otherwise still show as loading
    // after the fader takes "Home".
    sw::engine::reset();
    // A listener that leaves a request untaken changes nothing; the first to take it wins.
    auto bystander = CUtils::fadeRequested.connect([](CUtils::FadeRequest&) {});
    auto fader = CUtils::fadeRequested.connect([](CUtils::FadeRequest& r) {
        if (r.taken) return;
        // The request holds either a scene number or a name; the # keeps number 2 apart from a
        // scene named "2".
        faded = r.scene.index() == 0 ? "#" + std::to_string(std::get<int>(r.scene)) : std::get<std::string>(r.scene);
        // Marking the request taken is what keeps LoadScene from loading directly, so loading()
        // stays false below.
        r.taken = true;
    });
    CUtils::LoadScene("Home", true);
    EXPECT_EQ(faded, "Home");
    EXPECT_FALSE(sw::scenes::loading());
    CUtils::LoadScene(2, true);
    EXPECT_EQ(faded, "#2");
    // With false the fader is not asked, although one is connected.
    CUtils::LoadScene("HomeScene", false);
    EXPECT_TRUE(sw::scenes::loading());
    // Clears the pending HomeScene load, so the last check speaks only for the unknown scene.
    sw::engine::reset();
    CUtils::LoadScene("Nowhere", false);
    EXPECT_TRUE(log.contains(sw::log::Level::Error, "Scene 'Nowhere' is not in the scene table"));
    EXPECT_FALSE(sw::scenes::loading());
}

}  // namespace
