// The boss-defeated screen placed in the real game scene: the double-XP effect, the bar of the
// award, the level-up review, and the run going on (ShowEnd) exactly once per show.
#include "../gameplay/GameSceneFixture.h"
#include "framework/GUIManager.h"
#include "outcome/BossDefeatedDialog.h"

using namespace sw;

namespace {

// Shows the boss-defeated screen after an XP award and follows it until the run goes on. Each test
// first awards XP with UpgradePowerUp, then calls ShowDialog and lets time pass: the bar fills for
// about 1.5 s, then the screen either closes by itself two seconds later or waits for OK on a
// level-up. Every finished show must set up exactly one new target, which targetsMade() counts.
// The award and the shown level are separate, as the level rises only when the bar is full or OK
// is pressed.
struct BossDefeatedDialogTest : swtest::GameScene {
    sw::BossDefeatedDialog* screen = nullptr;
    void SetUp() override {
        swtest::GameScene::SetUp();
        screen = sw::world().findObjectOfType<sw::BossDefeatedDialog>(true);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->barDialog && screen->upReview && screen->skeletonExp && screen->skeletonDefeated);
    }
    static sw::PowerUpConfigs& track() { return sw::PowerUpConfigs::Instance(); }
    // ShowEnd in normal mode sets up a fresh target: count the targets made.
    static int targetsMade() {
        int n = 0;
        // Removed targets can remain among the children for a while, so they are left out;
        // otherwise an old target would be counted with its successor.
        for (sw::SceneObject* c : gpm()->circleSpawnPoint->children()) n += !c->isBeingRemoved() && c->getComponent<sw::Circle>();
        return n;
    }
    bool showing() const { return screen->gameObject()->activeSelf(); }
    bool reviewing() const { return screen->upReview->gameObject()->activeSelf(); }
};

TEST_F(BossDefeatedDialogTest, DoubleXpPlaysItsEffectOnlyWhenTheMultiplierIsTwo) {
    track().UpgradePowerUp(40);
    screen->ShowDialog(2, nullptr);
    EXPECT_TRUE(screen->skeletonExp->gameObject()->activeSelf());
    EXPECT_TRUE(logs.contains("DOUBLE XP"));
    EXPECT_TRUE(screen->skeletonDefeated->gameObject()->activeSelf());
    // Long enough for the screen to close by itself, as 40 XP does not reach a level.
    seconds(5.0f);
    ASSERT_FALSE(showing());
    screen->ShowDialog(1, nullptr);
    EXPECT_FALSE(screen->skeletonExp->gameObject()->activeSelf()) << "off again after an earlier double";
    screen->ShowDialog(std::string("2"), nullptr);
    EXPECT_FALSE(screen->skeletonExp->gameObject()->activeSelf()) << "data that is not the integer 2";
}

TEST_F(BossDefeatedDialogTest, ShortOfALevelTheRunGoesOnTwoSecondsAfterTheBarWithoutAPress) {
    track().UpgradePowerUp(40);
    const int before = targetsMade();
    screen->ShowDialog(1, nullptr);
    // The bar takes 1.5 s and the pause 2 s, so the screen closes at 3.5 s. The checks stand at
    // 3.4 s and 3.6 s, on either side of it.
    seconds(1.5f + 1.9f);
    EXPECT_TRUE(showing());
    EXPECT_EQ(targetsMade(), before);
    seconds(0.2f);
    EXPECT_FALSE(showing());
    EXPECT_FALSE(reviewing());
    EXPECT_EQ(targetsMade(), before + 1) << "ShowEnd: the next cycle";
    // Waits longer than a whole show to catch a second, late continue.
    seconds(4.0f);
    EXPECT_EQ(targetsMade(), before + 1);
    EXPECT_EQ(track().level, 0);
}

TEST_F(BossDefeatedDialogTest, ALevelUpShowsTheUpgradedPowerUpAndWaitsForOk) {
    track().UpgradePowerUp(120);
    ASSERT_EQ(track().level, 0) << "the level counter waits for the full bar";
    const int before = targetsMade();
    screen->ShowDialog(2, nullptr);
    seconds(1.3f);
    EXPECT_EQ(track().level, 0);
    EXPECT_FALSE(reviewing());
    seconds(0.3f);
    EXPECT_EQ(track().level, 1) << "UpgradeLevel on the full bar";
    ASSERT_TRUE(reviewing());
    EXPECT_EQ(screen->upReview->txtName->text, track().configs[0].GetTextReview());
    EXPECT_EQ(screen->upReview->animation->skeletonData.path, track().configs[0].animation.path);
    EXPECT_FALSE(gpm()->fireBtn->activeSelf());
    // Three times the two-second pause after which a show without a level-up would have closed.
    seconds(6.0f);
    EXPECT_TRUE(showing()) << "the player leaves a level-up with OK";
    EXPECT_EQ(targetsMade(), before);
    const int clicked = buttonClicks();
    screen->OnClickOk();
    screen->OnClickOk();
    EXPECT_FALSE(showing());
    EXPECT_EQ(targetsMade(), before + 1);
    EXPECT_EQ(buttonClicks(), clicked + 1) << "OK clicks once; the second press finds the screen gone";
    EXPECT_EQ(track().level, 1);
}

TEST_F(BossDefeatedDialogTest, OkDuringTheFillContinuesOnceAndClosesTheLevelUpItReached) {
    track().UpgradePowerUp(100);
    const int before = targetsMade();
    screen->ShowDialog(1, nullptr);
    // The bar is only a third full here, so OK itself has to complete the level that the bar has
    // not reported yet.
    seconds(0.5f);
    screen->OnClickOk();
    EXPECT_FALSE(showing());
    EXPECT_EQ(targetsMade(), before + 1);
    EXPECT_EQ(track().level, 1) << "the reached level is not left open for the next award";
    EXPECT_EQ(track().expCurrent, 0);
    seconds(5.0f);
    EXPECT_EQ(targetsMade(), before + 1) << "the bar's later report does nothing";
    EXPECT_FALSE(reviewing());
    EXPECT_EQ(track().level, 1);
    // The next award improves the next power-up, not the first a second time.
    const int firstValue = track().configs[0].value;
    // The award unlocks the second entry right away, before any screen is shown. Had the level
    // stayed at 0, it would have gone to the first entry again.
    track().UpgradePowerUp(200);
    EXPECT_EQ(track().configs[0].value, firstValue);
    EXPECT_TRUE(track().configs[1].isUnlock);
}

TEST_F(BossDefeatedDialogTest, AScreenShownTwiceInARowContinuesTheRunOnce) {
    track().UpgradePowerUp(30);
    const int before = targetsMade();
    screen->ShowDialog(1, nullptr);
    // The first show would continue at 3.5 s, which is 1.5 s into the second one. The second is
    // due 3.5 s after its own start, and the check comes at 3.7 s.
    seconds(2.0f);  // the first show's bar has stopped; its report is pending
    screen->ShowDialog(1, nullptr);
    seconds(1.5f + 2.2f);
    EXPECT_FALSE(showing());
    EXPECT_EQ(targetsMade(), before + 1) << "only the latest show goes on";
    seconds(4.0f);
    EXPECT_EQ(targetsMade(), before + 1);
}

TEST_F(BossDefeatedDialogTest, TheKnifeDialogOpensOnlyWhenAuthoredTo) {
    GUIManager* gui = GUIManager::Instance();
    screen->ShowDialog(1, nullptr);
    // The cache gets an entry when a dialog is first shown, so a count of 0 means the knife dialog
    // was never opened.
    EXPECT_EQ(gui->dictTempDialog.count(sw::BossDefeatedDialog::kKnifeDialog), 0u);
    seconds(5.0f);
    screen->isUnlockKnife = true;
    screen->ShowDialog(1, nullptr);
    EXPECT_EQ(gui->dictTempDialog.count(sw::BossDefeatedDialog::kKnifeDialog), 1u);
}

}  // namespace
