// The continue offer placed in the real game scene: its two forms, and what its continue button
// does in each.
#include "RunEndFixture.h"
#include "outcome/AdsShowDialog.h"

namespace {

using namespace swtest;

// Ends a run with clash() and checks the continue offer that follows, held by the manager as
// adsShowView. With the extra-continue power-up the offer is free and continues at once; without
// it the button starts a video and the run continues only after the reward. The tests let time
// pass between steps, since the offer appears with a delay.
struct AdsShowDialogTest : RunEnd {
    sw::AdsShowDialog* offer() { return dynamic_cast<sw::AdsShowDialog*>(gpm()->adsShowView.get()); }
};

TEST_F(AdsShowDialogTest, AFreeOfferContinuesWithoutAVideoAndStopsTheTicking) {
    setPowerUp(sw::PowerUpType::EXTRA_CONTINUE, 100);
    clash();
    seconds(1.1f);
    EXPECT_FALSE(offerShown()) << "the extra-continue banner first";
    // The banner delays the free offer: it is still hidden at 1.1 s, when a video offer is already
    // up, and visible by 3.2 s.
    seconds(2.1f);
    ASSERT_TRUE(offerShown());
    ASSERT_NE(offer(), nullptr);
    EXPECT_TRUE(offer()->noAds);
    EXPECT_EQ(offer()->continueImage->sprite, offer()->continueNoAds);
    seconds(0.4f);
    EXPECT_NEAR(offer()->noThankBtn->localScale().x, 1.0f, 1e-4f) << "grown in";
    const int shown = ads().videosShown();
    const int ticksStopped = stopped("Sounds/countdown_tick");
    // A copy, so the count read after the continue can be compared with it.
    const auto counts = sw::GamePlayManager::runEndCounts;
    offer()->OnClickContinue();
    EXPECT_FALSE(offerShown());
    EXPECT_FALSE(sw::GameManager::isGameOver);
    EXPECT_EQ(ads().videosShown(), shown) << "no video";
    EXPECT_EQ(sw::GamePlayManager::runEndCounts.extraContinues, counts.extraContinues + 1);
    EXPECT_GT(stopped("Sounds/countdown_tick"), ticksStopped) << "the ticking stops";
}

TEST_F(AdsShowDialogTest, AVideoOfferStartsTheVideoAndTheRewardContinues) {
    clash();
    seconds(1.1f);
    ASSERT_TRUE(offerShown());
    EXPECT_FALSE(offer()->noAds);
    EXPECT_EQ(offer()->continueImage->sprite, offer()->continueAds);
    offer()->OnClickContinue();
    EXPECT_FALSE(offerShown());
    EXPECT_TRUE(ads().view().showing);
    EXPECT_TRUE(sw::GameManager::isGameOver) << "not before the reward";
    realSeconds(5.1);
    EXPECT_FALSE(sw::GameManager::isGameOver) << "paid out: the run goes on under the end card";
}

TEST_F(AdsShowDialogTest, TheDeclineButtonIsTheRunsDecline) {
    clash();
    seconds(1.1f);
    offer()->OnClickNoThank();
    EXPECT_FALSE(offerShown());
    EXPECT_TRUE(gameOverShown());
}

}  // namespace
