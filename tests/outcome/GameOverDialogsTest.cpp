// The game-over screens placed in the real game scene: the ready-video check made once, the
// buttons, the share on the desktop (clipboard, picture, toast, one at a time), and the challenge
// screen's texts.
#include <filesystem>

#include "RunEndFixture.h"
#include "framework/Toast.h"
#include "outcome/GameOverChallengeDialog.h"
#include "outcome/GameOverDialogs.h"
#include "platform/core/Device.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/DataDir.h"

namespace {

using namespace swtest;

struct GameOverDialogsTest : RunEnd {
    sw::GameOverDialogs* screen() { return dynamic_cast<sw::GameOverDialogs*>(gpm()->gameOverView.get()); }
    // To the game-over screen through a video closed early, so no video is ready when it shows.
    void endWithoutAReadyVideo() {
        clash();
        seconds(1.1f);
        gpm()->OnShowAds();
        realSeconds(1.1);
        ads().requestClose();
        realSeconds(0.05);
        ASSERT_TRUE(gameOverShown());
        ASSERT_FALSE(gpm()->IsAdAvailable());
        frames(1);
    }
};

TEST_F(GameOverDialogsTest, TheReadyVideoCheckIsMadeOnceBeforeTheFirstFrame) {
    endWithoutAReadyVideo();
    EXPECT_TRUE(screen()->getMoreBtn->activeSelf());
    EXPECT_FALSE(screen()->adsBtn->activeSelf());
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
    screen()->OnRestartBtn();
    frames(2);
    seconds(0.5f);
    EXPECT_EQ(sw::GameManager::Stage(), 1);
    EXPECT_FALSE(sw::GameManager::isGameOver);
}

TEST_F(GameOverDialogsTest, ShareCopiesTheScoreSavesThePictureAndRunsOneAtATime) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sw_share_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    sw::setDataDir(dir);
    const bool wasDrawing = sw::render::started();
    ASSERT_TRUE(wasDrawing || sw::render::start(true));
    endWithoutAReadyVideo();
    sw::device::setFocus(false);  // as if the player went off to paste it
    screen()->OnClickShare();
    EXPECT_TRUE(screen()->isProcessing);
    frames(2);
    EXPECT_EQ(sw::device::clipboardText(), "Can you beat my score? 1");
    EXPECT_TRUE(std::filesystem::exists(dir / sw::GameOverDialogs::kSharePicture));
    ASSERT_TRUE(sw::Toast::instance);
    EXPECT_TRUE(sw::Toast::instance->isShowing);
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
    EXPECT_EQ(sw::challengeFailText(0), "CHALLENGE 1 FAIL");
    EXPECT_EQ(sw::challengeFailText(2), "CHALLENGE 3 FAIL");
}

TEST_F(GameOverDialogsTest, TheChallengeScreenWithoutAChallengeShowsWithoutItsTexts) {
    auto* challenge = dynamic_cast<sw::GameOverChallengeDialog*>(gpm()->gameChallengeOverDialog.get());
    ASSERT_NE(challenge, nullptr);
    const std::string before = challenge->failText->text;
    challenge->ShowDialog(42, {});
    EXPECT_TRUE(challenge->gameObject()->activeInHierarchy());
    EXPECT_EQ(challenge->failText->text, before);
    EXPECT_TRUE(logs.contains(sw::log::Level::Warning, "no challenge to show"));
}

}  // namespace
