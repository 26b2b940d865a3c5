// The service in the frame loop: the game stands still and hears no input while a video shows,
// the back key closes it like the close button, a tap on the close button too.
#include <gtest/gtest.h>

#include "platform/ads/AdsModule.h"
#include "platform/ads/HouseAdvertView.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"

namespace {

using sw::ads::DesktopAdService;

// Drives the service by hand through engine frames and records its events in seen, in the order
// they are raised.
struct AdsModuleTest : ::testing::Test {
    DesktopAdService* service = nullptr;
    std::vector<std::string> seen;
    void SetUp() override {
        sw::log::setQuiet(true);
        sw::engine::reset();
        sw::input::reset();
        sw::input::installSystem();
        sw::ads::AdSettings s;
        s.adverts = {{"Sprites/Knives/knife_katana", "KATANA", "caption", {}}};
        service = sw::ads::startDesktopService(sw::ads::Mode::Watch, 5, DesktopAdService::Clock::Frames, &s);
        service->OnAdRewarded.subscribe([this](auto&, auto&) { seen.push_back("rewarded"); });
        service->OnAdClosed.subscribe([this](auto&, auto&) { seen.push_back("closed"); });
    }
    void TearDown() override {
        sw::ads::stopDesktopService();
        sw::input::reset();
        sw::engine::reset();
    }
    // Measures unscaled time, because the video sets the time scale to 0 and a loop on game time
    // would never end. The small margin keeps a rounding error from adding a frame: 1.6 seconds
    // are 128 frames of 1/80.
    static void run(double seconds) {
        const double end = sw::Time::unscaledTime() + seconds;
        while (sw::Time::unscaledTime() + 1e-9 < end) sw::engine::frame(1.0f / 80);
    }
    void showVideo() {
        service->LoadAd({}, "unit");
        run(1.6);
        ASSERT_TRUE(service->IsLoaded());
        service->Show();
        run(1.0 / 80);
    }
    // The key is released and a further frame run before returning, so the next call starts with
    // it up.
    static bool spaceReachesTheGame() {
        sw::input::injectKey(sw::input::Key::Space, true);
        sw::engine::frame(1.0f / 80);
        const bool down = sw::input::keyDown(sw::input::Key::Space);
        sw::input::injectKey(sw::input::Key::Space, false);
        sw::engine::frame(1.0f / 80);
        return down;
    }
    static void tap(sw::Vec2 at) {
        sw::input::injectPointer(sw::input::PointerPhase::Down, at);
        sw::engine::frame(1.0f / 80);
        sw::input::injectPointer(sw::input::PointerPhase::Up, at);
        sw::engine::frame(1.0f / 80);
    }
};

TEST_F(AdsModuleTest, TheGamePausesAndHearsNothingWhileTheVideoShows) {
    // A scale other than 1 tells a restored value from a mere reset to normal speed.
    sw::Time::setTimeScale(0.5f);
    EXPECT_TRUE(spaceReachesTheGame());
    showVideo();
    EXPECT_EQ(sw::Time::timeScale(), 0.0f);
    EXPECT_FALSE(spaceReachesTheGame());
    run(6.5);  // watched to the end, end card, closed
    EXPECT_EQ(seen, (std::vector<std::string>{"rewarded", "closed"}));
    EXPECT_EQ(sw::Time::timeScale(), 0.5f) << "the game's own scale comes back";
    EXPECT_TRUE(spaceReachesTheGame());
}

TEST_F(AdsModuleTest, GameTimeStandsStillDuringTheVideo) {
    showVideo();
    const double gameTime = sw::Time::time();
    run(3.0);
    EXPECT_DOUBLE_EQ(sw::Time::time(), gameTime);
}

TEST_F(AdsModuleTest, TheBackKeyClosesOnlyOnceTheCloseButtonIsUp) {
    showVideo();
    // Press and release arrive together, about a tenth of a second into the video. The second try
    // comes a second later, when the close button is up.
    sw::input::injectKey(sw::input::Key::Escape, true);
    sw::input::injectKey(sw::input::Key::Escape, false);
    run(0.1);
    EXPECT_TRUE(service->view().showing) << "too early: the close button is not up";
    run(1.0);
    sw::input::injectKey(sw::input::Key::Escape, true);
    sw::input::injectKey(sw::input::Key::Escape, false);
    run(0.05);
    EXPECT_FALSE(service->view().showing);
    EXPECT_EQ(seen, std::vector<std::string>{"closed"});
    // The service used up the key, so the press that closed the video does not also act as a back
    // key in the game.
    EXPECT_FALSE(sw::input::backKeyUp()) << "the game did not see the key";
}

TEST_F(AdsModuleTest, ATapOnTheCloseButtonClosesATapElsewhereDoesNot) {
    showVideo();
    // By now the close button is up, so the first tap fails because of where it lands and not
    // because it comes too early.
    run(1.2);
    tap({360, 640});
    run(0.05);
    EXPECT_TRUE(service->view().showing);
    // The position comes from the view's own rectangle, and the tap goes to its centre, so the
    // test follows the button if the layout moves.
    const sw::render::Rect r = sw::ads::closeButtonRect();
    tap({r.x + r.w / 2, r.y + r.h / 2});
    run(0.05);
    EXPECT_FALSE(service->view().showing);
    EXPECT_EQ(seen, std::vector<std::string>{"closed"});
}

}  // namespace
