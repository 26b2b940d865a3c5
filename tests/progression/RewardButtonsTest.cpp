// The collection's video buttons on the real home scene with the desktop ads service: a watched
// video counts a knife video or pays an apple gift, paced by the action "rewarded_video", with the
// toasts when no video may be shown.
#include "../collection/CollectionScene.h"

#include "platform/ads/DesktopAds.h"
#include "platform/core/Clock.h"
#include "services/GameConfig.h"
#include "platform/ui/Automation.h"
#include "profile/CUtils.h"
#include "progression/RewardUnlockButton.h"
#include "progression/RewardedVideoButton.h"

using swtest::CollectionScene;
using swtest::runFor;

namespace {

constexpr const char* kScreen = "HomeScene/Canvas/KnifeShop/ShopUI";

struct RewardButtons : CollectionScene {
    // The service runs on the frame clock, so runFor() moves its loading and playback along with
    // the scene. The first wait lets a video load before the shop is shown.
    void start(sw::ads::Mode mode) {
        // The holder's facade connects to the service at its start.
        open("HomeScene", "", [mode] {
            sw::ads::AdSettings s;
            s.adverts = {{"Sprites/Knives/knife_katana", "KATANA", "caption", {}}};
            sw::ads::startDesktopService(mode, 11, sw::ads::DesktopAdService::Clock::Frames, &s);
        });
        runFor(2.0);
        show();
        runFor(0.6);
    }
    // The service stops first, so that it does not outlive the scene that its events are sent to.
    void TearDown() override {
        sw::ads::stopDesktopService();
        CollectionScene::TearDown();
    }
    // Expects the home scene to be open, as the object found is used without a null check. watch()
    // can return null instead, since its button need not be there.
    static sw::RewardedVideoButton* freeApples() {
        std::string path = kScreen;
        path += "/FreeApples";
        return sw::world().find(path)->getComponent<sw::RewardedVideoButton>();
    }
    static sw::RewardUnlockButton* watch() {
        sw::SceneObject* o = sw::world().find(std::string(kScreen) + "/Preview/Hints/Videos/Watch");
        return o ? o->getComponent<sw::RewardUnlockButton>() : nullptr;
    }
};

// Selecting a knife that is unlocked by videos moves the reward subscription from the gift button
// to the watch button. If both stayed subscribed, one video would count for the knife and pay
// apples too.
TEST_F(RewardButtons, AWatchedVideoCountsOneVideoOffTheKnifeAndPaysNoGift) {
    start(sw::ads::Mode::Reward);
    toPage(3);
    tapKnife(3, 0);
    runFor(0.7);
    ASSERT_NE(watch(), nullptr);
    EXPECT_TRUE(watch()->subscribed());
    EXPECT_FALSE(freeApples()->subscribed()) << "the knife button took the reward";
    const int apples = sw::GameManager::Apple();
    ASSERT_TRUE(sw::ui::tap(std::string(kScreen) + "/Preview/Hints/Videos/Watch"));
    // Long enough for the video to play to its end and for the reward to reach the shop.
    runFor(8.0);
    EXPECT_EQ(cfg().item(3, 0)->value, 2);
    EXPECT_EQ(shop()->unlockValues[3].valueText->text, "2");
    EXPECT_EQ(sw::GameManager::Apple(), apples);
    EXPECT_GT(sw::CUtils::GetActionTime("rewarded_video"), 0) << "the pacing starts";
    // Within the period: the wait toast, no video.
    ASSERT_TRUE(sw::ui::tap(std::string(kScreen) + "/Preview/Hints/Videos/Watch"));
    runFor(0.1);
    ASSERT_FALSE(toasts().empty());
    // rfind with position 0 tests for a prefix. The number of seconds depends on the time passed,
    // so just the words around it are checked.
    EXPECT_EQ(toasts().back().rfind("Please wait ", 0), 0u) << toasts().back();
    EXPECT_NE(toasts().back().find(" seconds for the next ad"), std::string::npos);
    // Leaving the video knives hands the reward back to the gift button.
    toPage(0);
    runFor(0.3);
    EXPECT_TRUE(freeApples()->subscribed());
}

TEST_F(RewardButtons, TheGiftButtonOpensTheGiftDialogWithTheVideoApples) {
    start(sw::ads::Mode::Reward);
    EXPECT_EQ(freeApples()->appleText->text, "+" + std::to_string(freeApples()->amount));
    const int apples = sw::GameManager::Apple();
    ASSERT_TRUE(sw::ui::tap(std::string(kScreen) + "/FreeApples"));
    runFor(8.0);
    EXPECT_EQ(sw::GameManager::Apple(), apples + freeApples()->amount) << "the gift dialog grants them";
}

TEST_F(RewardButtons, FlaggedForKnivesTheGiftButtonCountsAKnifeVideoInstead) {
    start(sw::ads::Mode::Reward);
    toPage(3);
    tapKnife(3, 0);
    runFor(0.7);
    const int apples = sw::GameManager::Apple();
    // With this flag the reward counts for the selected knife, which is why a knife is tapped
    // first. TrueCallback is called directly, so no video has to play.
    freeApples()->unlockKnife = true;
    freeApples()->TrueCallback();
    runFor(0.5);
    EXPECT_EQ(cfg().item(3, 0)->value, 2);
    EXPECT_EQ(sw::GameManager::Apple(), apples) << "no gift";
    EXPECT_GT(sw::CUtils::GetActionTime("rewarded_video"), 0);
}

TEST_F(RewardButtons, NoVideoLoadedSaysSo) {
    start(sw::ads::Mode::NoFill);
    ASSERT_TRUE(sw::ui::tap(std::string(kScreen) + "/FreeApples"));
    runFor(0.1);
    // Comparing the whole list also proves that the tap gave one toast and no more.
    EXPECT_EQ(toasts(), std::vector<std::string>{"Ad is not available now, please wait.."});
}

}  // namespace

namespace {

TEST_F(RewardButtons, WithinThePeriodTheToastSaysTheWholeSecondsLeft) {
    start(sw::ads::Mode::Reward);
    // The expected texts are worked out from this period, so a changed setting should stop the
    // test here and not at the toasts.
    ASSERT_EQ(sw::GameConfig::instance->rewardedVideoPeriod, 30);
    // Each toast is the period minus `ago`, cut to whole seconds: 30 - 12.7 = 17.3 gives 17. At
    // 29.5 the half second left reads 0, yet the video is still refused.
    struct Case {
        double ago;
        std::string toast;
    } cases[] = {
        {12.7, "Please wait 17 seconds for the next ad"},  // 17.3 left, truncated
        {29.5, "Please wait 0 seconds for the next ad"},
        {0.2, "Please wait 29 seconds for the next ad"},
    };
    // Holds the wall clock still, so no time passes between setting the action time and the click.
    // The destructor restores the clock even when an ASSERT leaves the test early.
    struct FakeClock {
        FakeClock() { sw::clock::setFake(1'700'000'000.0, 0); }
        ~FakeClock() { sw::clock::clearFake(); }
    } fake;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ago);
        sw::CUtils::SetActionTime("rewarded_video", sw::CUtils::GetCurrentTime() - c.ago);
        freeApples()->OnClick();
        runFor(0.05);
        ASSERT_FALSE(toasts().empty());
        EXPECT_EQ(toasts().back(), c.toast);
        EXPECT_FALSE(sw::ads::desktopService()->view().showing);
    }
}

}  // namespace
