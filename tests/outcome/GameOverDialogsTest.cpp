// The game-over screens placed in the real game scene: the ready-video check made once, the
// buttons, the free-apples video, the share on the desktop (clipboard, picture, toast, one at a
// time), and the challenge screen's texts.
#include <filesystem>

#include "RunEndFixture.h"
#include "collection/KnifeShop.h"
#include "framework/Toast.h"
#include "outcome/GameOverChallengeDialog.h"
#include "outcome/GameOverDialogs.h"
#include "platform/core/Device.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/DataDir.h"
#include "platform/ui/RectTransform.h"
#include "profile/CUtils.h"

namespace {

using namespace swtest;

// screen() looks the dialog up through gpm() at every call and keeps no pointer, so it still fits
// after a restart has replaced the scene. It gives null when the view is another kind of dialog.
struct GameOverDialogsTest : RunEnd {
    sw::GameOverDialogs* screen() { return dynamic_cast<sw::GameOverDialogs*>(gpm()->gameOverView.get()); }
    // To the game-over screen through a video closed early, so no video is ready when it shows.
    void endWithoutAReadyVideo() {
        // The game over follows the clash by one second, so after 1.1 seconds the offer is up and
        // OnShowAds can start the video. From there the waits use realSeconds, since game time
        // stands still while the video shows.
        clash();
        seconds(1.1f);
        gpm()->OnShowAds();
        realSeconds(1.1);
        ads().requestClose();
        realSeconds(0.05);
        ASSERT_TRUE(gameOverShown());
        ASSERT_FALSE(gpm()->IsAdAvailable());
        // The screen makes its single ready-video check by this frame, so the frame has to run
        // before the next video has loaded.
        frames(1);
    }
    // The latest toast, on screen or waiting; empty without one.
    static std::string toast() {
        sw::Toast* t = sw::Toast::instance.get();
        if (!t) return {};
        // A waiting message counts as later than the one on show, so the back of the queue wins
        // and the label is read only when nothing waits. A toast that is not showing gives an
        // empty string, whatever its label still holds.
        if (!t->queue.empty()) return t->queue.back().msg;
        sw::ui::Label* l = t->isShowing && t->messageTransform ? t->messageTransform->getComponent<sw::ui::Label>() : nullptr;
        return l ? l->text : std::string();
    }
};

TEST_F(GameOverDialogsTest, TheReadyVideoCheckIsMadeOnceBeforeTheFirstFrame) {
    endWithoutAReadyVideo();
    EXPECT_TRUE(screen()->getMoreBtn->activeSelf());
    EXPECT_FALSE(screen()->adsBtn->activeSelf());
    // Long enough for the next video to load. Only then does showing the screen again prove
    // anything: a repeated check would now swap the two buttons.
    seconds(1.6f);
    ASSERT_TRUE(gpm()->IsAdAvailable()) << "loaded again after the close";
    screen()->OnHideDialog();
    screen()->ShowDialog({}, {});
    frames(2);
    EXPECT_TRUE(screen()->getMoreBtn->activeSelf()) << "not swapped later";
    EXPECT_FALSE(screen()->adsBtn->activeSelf());
}

TEST_F(GameOverDialogsTest, TheScreenSlidesInAndItsButtonsLeadOn) {
    endWithoutAReadyVideo();
    seconds(0.4f);
    EXPECT_NEAR(screen()->stage->localPosition().y, 400.0f, 1e-3f);
    EXPECT_NEAR(screen()->bot->localPosition().y, -475.0f, 1e-3f);
    EXPECT_NEAR(screen()->restartBtn->localScale().x, 1.0f, 1e-4f);
    const int clicks = started("Sounds/button_click");
    screen()->OnShowFacebook();
    ASSERT_FALSE(sw::device::openedUrls().empty());
    EXPECT_EQ(started("Sounds/button_click"), clicks + 1);
    screen()->OnRandomBtn();  // no video ready: the knife shop instead
    EXPECT_EQ(started("Sounds/button_click"), clicks + 2);
    ASSERT_TRUE(sw::KnifeShop::intance);
    EXPECT_TRUE(sw::KnifeShop::intance->shopUIParent->activeInHierarchy());
    screen()->OnRestartBtn();
    // The new scene comes in during the following frames, so the fresh run is read only after
    // them.
    frames(2);
    seconds(0.5f);
    EXPECT_EQ(sw::GameManager::Stage(), 1);
    EXPECT_FALSE(sw::GameManager::isGameOver);
}

TEST_F(GameOverDialogsTest, FreeApplesPaysTheGiftOnceAndTheRunStaysOver) {
    // The run's own video continue first, so the run end after it goes straight to the screen.
    clash();
    seconds(1.1f);
    gpm()->OnShowAds();
    realSeconds(6.2);
    ASSERT_FALSE(sw::GameManager::isGameOver);
    seconds(1.6f);
    ASSERT_TRUE(gpm()->IsAdAvailable());
    EXPECT_TRUE(gpm()->listensToRewards()) << "until a video button subscribes";
    clash();
    seconds(1.3f);
    ASSERT_TRUE(gameOverShown());
    ASSERT_TRUE(gpm()->usedAdContinue);

    sw::RewardedVideoButton* button = screen()->rewardedVideoButton.get();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->subscribed());
    EXPECT_FALSE(gpm()->listensToRewards()) << "the button took the rewards from the run";
    EXPECT_TRUE(screen()->adsBtn->activeSelf());
    ASSERT_GT(button->amount, 0);
    EXPECT_EQ(button->appleText->text, "+" + std::to_string(button->amount));

    // The counters belong to the class, not to one run, so the test compares with a copy taken
    // before the video.
    const auto counts = sw::GamePlayManager::runEndCounts;
    const int apples = sw::GameManager::Apple();
    screen()->OnRandomBtn();
    EXPECT_TRUE(ads().view().showing);
    realSeconds(6.2);  // watched, paid out, closed
    frames(3);
    EXPECT_EQ(sw::GameManager::Apple(), apples + button->amount) << "the gift dialog's apples, once";
    // Were the run still subscribed, the same reward would also resume it. The flag, the hidden
    // fire button and the two unchanged counters together show that only the button was paid.
    EXPECT_TRUE(sw::GameManager::isGameOver) << "the video was the button's, not the run's";
    EXPECT_TRUE(gameOverShown());
    EXPECT_FALSE(gpm()->fireBtn->activeSelf());
    EXPECT_EQ(sw::GamePlayManager::runEndCounts.videoContinues, counts.videoContinues);
    EXPECT_EQ(sw::GamePlayManager::runEndCounts.gameOverScreens, counts.gameOverScreens);

    // The next video is loaded but the pacing holds it back.
    seconds(1.6f);
    ASSERT_TRUE(gpm()->IsAdAvailable());
    screen()->OnRandomBtn();
    frames(2);
    EXPECT_FALSE(ads().view().showing);
    // With 0 as its start position rfind can match at index 0 only, so this tests how the message
    // begins; the rest of the text is left open.
    EXPECT_EQ(toast().rfind("Please wait ", 0), 0u) << toast();
    EXPECT_EQ(sw::GameManager::Apple(), apples + button->amount);
}

TEST_F(GameOverDialogsTest, TheShopOverTheScreenTakesTheRewardsAndGivesThemBack) {
    clash();
    seconds(1.1f);
    // Declining leaves the loaded video unused, so the game-over screen opens with one ready and
    // its own button subscribes.
    gpm()->CancleAdsShow();
    seconds(0.2f);
    sw::RewardedVideoButton* screens = screen()->rewardedVideoButton.get();
    ASSERT_TRUE(screens->subscribed());
    screen()->OnClickShowShop();
    seconds(0.2f);
    auto* shops = sw::world().find("GameScene/Canvas/KnifeShop/ShopUI/FreeApples")->getComponent<sw::RewardedVideoButton>();
    ASSERT_TRUE(shops->subscribed());
    EXPECT_FALSE(screens->subscribed()) << "one video, one gift";
    const int apples = sw::GameManager::Apple();
    shops->OnClick();
    realSeconds(6.2);
    frames(3);
    // Two subscribed buttons would both pay for this one video; the sum allows the shop's amount
    // alone.
    EXPECT_EQ(sw::GameManager::Apple(), apples + shops->amount);
    sw::KnifeShop::intance->OnClickBack();
    frames(2);
    EXPECT_TRUE(screens->subscribed()) << "back on the game-over screen";
}

TEST_F(GameOverDialogsTest, ShareCopiesTheScoreSavesThePictureAndRunsOneAtATime) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sw_share_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    sw::setDataDir(dir);
    const bool wasDrawing = sw::render::started();
    // The picture needs a running renderer. It is started only if none runs, and stopped at the
    // end only in that case, so the state found here is also the state left behind.
    ASSERT_TRUE(wasDrawing || sw::render::start(true));
    endWithoutAReadyVideo();
    // Without the focus the share cannot finish, which keeps isProcessing set through the second
    // click below.
    sw::device::setFocus(false);  // as if the player went off to paste it
    screen()->OnClickShare();
    EXPECT_TRUE(screen()->isProcessing);
    frames(2);
    EXPECT_EQ(sw::device::clipboardText(), "Can you beat my score? 1");
    EXPECT_TRUE(std::filesystem::exists(dir / sw::GameOverDialogs::kSharePicture));
    ASSERT_TRUE(sw::Toast::instance);
    EXPECT_TRUE(sw::Toast::instance->isShowing);
    // A different text makes a second share visible: if the click were not ignored, the score
    // message would replace it.
    sw::device::setClipboardText("something else");
    realSeconds(2.0);
    screen()->OnClickShare();  // still waiting for the focus: ignored
    frames(2);
    EXPECT_EQ(sw::device::clipboardText(), "something else");
    EXPECT_TRUE(screen()->isProcessing);
    sw::device::setFocus(true);
    frames(2);
    EXPECT_FALSE(screen()->isProcessing);
    if (!wasDrawing) sw::render::stop();
    sw::setDataDir({});
    std::filesystem::remove_all(dir);
}

TEST(GameOverChallengeText, NamesTheLevelThatFailed) {
    // The level index counts from 0 and the text from 1, so index 2 reads CHALLENGE 3.
    EXPECT_EQ(sw::challengeFailText(0), "CHALLENGE 1 FAIL");
    EXPECT_EQ(sw::challengeFailText(2), "CHALLENGE 3 FAIL");
}

TEST_F(GameOverDialogsTest, TheChallengeScreenWithoutAChallengeShowsWithoutItsTexts) {
    auto* challenge = dynamic_cast<sw::GameOverChallengeDialog*>(gpm()->gameChallengeOverDialog.get());
    ASSERT_NE(challenge, nullptr);
    // No challenge is selected here, so the dialog has to open, log its warning and leave the
    // label as it was.
    const std::string before = challenge->failText->text;
    challenge->ShowDialog(42, {});
    EXPECT_TRUE(challenge->gameObject()->activeInHierarchy());
    EXPECT_EQ(challenge->failText->text, before);
    EXPECT_TRUE(logs.contains(sw::log::Level::Warning, "no challenge to show"));
}

}  // namespace
