// The run end: the clash effect, the game over with its second chance, extra continue and video
// offer, the continue on the same target, the game-over screen and the buttons that leave the run.
#include <algorithm>

#include "collection/KnifeShop.h"
#include "framework/BaseDialog.h"
#include "framework/GUIManager.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/Knife.h"
#include "gameplay/KnifeCounter.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "profile/GameManager.h"
#include "progression/ChallengeConfig.h"
#include "progression/PowerUpConfigs.h"
#include "services/AdsController.h"
#include "services/SoundManager.h"

namespace sw {

// Static, so the totals outlive a controller and keep growing when RestartGame loads a new scene.
// Continues are counted in Continue after its guard, so a refused one adds nothing.
GamePlayManager::RunEndCounts GamePlayManager::runEndCounts;

namespace {
// Does nothing without a SoundManager. Stopping is requested more than once on some paths, as when
// the countdown runs out and both CancleAdsShow and showAdPopup ask for it.
void timerSound(bool on) {
    if (SoundManager* s = SoundManager::instance.get()) on ? s->PlayTimerSound() : s->StopTimerSound();
}
}  // namespace

// Runs on the RunLost notice, ahead of GameOver: the labels go now, while the target stays in view
// until the run end hides it. Continue brings the labels back.
void GamePlayManager::PlayParticleGameOver() {
    if (SceneObject* fx = screenParticle.instantiate(Vec3{0, 0, 0}, 0))
        if (ParticleSystem* ps = fx->getComponentInChildren<ParticleSystem>()) ps->play();
    setShown(playLayout, false);
}

// Freezes and hides the play, then picks one way on, in fixed order: a second chance, the
// game-over screen when no video continue is possible, a free extra continue, or the countdown
// offer. The second chance is drawn before usedAdContinue is looked at, so it can still come up
// after a video continue.
void GamePlayManager::GameOver() {
    // Blocks throws and new knives from here on, and is also what Continue requires before it will
    // undo anything.
    GameManager::isGameOver = true;
    setShown(fireBtn, false);
    setShown(circleSpawnPoint, false);
    if (SceneObject* point = KnifeSpawnPoint.get())
        for (SceneObject* child : point->children()) child->setActive(false);
    OffTempKnife();
    // Cleared for each run end: a run that was continued and lost again must be able to show its
    // screen, and Continue refuses while this flag is set.
    gameOverShown_ = false;
    continueKind_ = ContinueKind::None;

    Ref<GamePlayManager> self(this);
    PowerUpConfigs& powerUps = PowerUpConfigs::Instance();
    if (powerUps.RandomSecondChance()) {
        // Set before the banner opens, because without a banner the callback runs at once and
        // Continue counts by this kind.
        continueKind_ = ContinueKind::SecondChance;
        showPowerUpBanner(PowerUpType::SECOND_CHANCE, [self] {
            if (GamePlayManager* g = self.get()) g->Continue();
        });
        return;
    }
    // This comes before the draw for the extra continue, so the free one also needs a loaded video
    // and an unused video continue.
    if (usedAdContinue || !IsAdAvailable()) {
        showGameOverPopup();
        return;
    }
    if (powerUps.RandomContinue()) {
        showPowerUpBanner(PowerUpType::EXTRA_CONTINUE, [self] {
            if (GamePlayManager* g = self.get()) g->ContinueDoneShowAds();
        });
        return;
    }
    // The handle is kept so that accepting, declining or continuing can stop the countdown.
    currentShowingAdsPopup = startRoutine(showAdPopup(false));
}

// When the dialog opens it receives `then`, and nothing is run here. Otherwise `then` runs before
// this method returns, so callers must finish their own state changes before calling it.
void GamePlayManager::showPowerUpBanner(PowerUpType kind, std::function<void()> then) {
    GUIManager* gui = GUIManager::Instance();
    if (gui && gui->ShowDialog<BaseDialog>("GUIs/Dialogs/PowerUp/OnPowerUpDialog", kind, then)) return;
    // Without the banner the run must not stay over: what it would lead to happens now.
    log::error("No power-up banner to show; the run end goes on without it");
    then();
}

// Marks the pending continue as free and starts the same countdown as the video offer, with noAds
// set. If the offer runs out, the mark stays without effect until the next GameOver clears it.
void GamePlayManager::ContinueDoneShowAds() {
    continueKind_ = ContinueKind::Extra;
    currentShowingAdsPopup = startRoutine(showAdPopup(true));
}

// Shows the offer, then takes 0.01 off the ring after each 0.1 s: 1.0, 0.99, 0.98 and so on, a
// little over ten seconds in total. An answer ends it early by stopping the routine through
// currentShowingAdsPopup.
Routine GamePlayManager::showAdPopup(bool noAds) {
    ++runEndCounts.offers;
    if (BaseDialog* offer = adsShowView.get()) offer->ShowDialog(noAds, {});
    else log::error("No continue offer in the scene (adsShowView)");
    if (ui::Label* l = adSocreLbl.get()) l->setText(std::to_string(GameManager::score()));
    timerSound(true);
    // Single precision on purpose: the 100th step still leaves a tiny positive fill, so the offer
    // lasts 101 waits.
    float fill = 1.0f;
    if (ui::Image* ring = adTimerImage.get()) ring->setFillAmount(fill);
    // This wait stands before the loop so that the full ring is seen for one step before the first
    // subtraction.
    co_await waitSeconds(0.1f);
    for (;;) {
        fill = fill - 0.01f;
        if (fill > 0) {
            if (ui::Image* ring = adTimerImage.get()) ring->setFillAmount(fill);
            co_await waitSeconds(0.1f);
        } else {
            // Running out takes the same path as declining, click sound included, so both end at
            // the game-over screen.
            CancleAdsShow();
            timerSound(false);
            co_return;
        }
    }
}

void GamePlayManager::CancleAdsShow() {
    timerSound(false);
    SoundManager::PlayButtonClick();
    // Without this a declined offer would keep counting behind the game-over screen and decline a
    // second time.
    stopRoutine(currentShowingAdsPopup);
    currentShowingAdsPopup = {};
    if (BaseDialog* offer = adsShowView.get()) offer->OnHideDialog();
    showGameOverPopup();
}

void GamePlayManager::OnShowAds() {
    doneWatchingAd = false;
    timerSound(false);
    SoundManager::PlayButtonClick();
    // Must be set before the video is shown: both video handlers ignore events while it is false.
    // It stays true after a paid-out video, which is how GameOver knows not to offer another.
    usedAdContinue = true;
    setShown(circleSpawnPoint, true);
    stopRoutine(currentShowingAdsPopup);
    currentShowingAdsPopup = {};
    // Read before the show call, so the check below reflects the video as it was at the press and
    // not whatever showing it does to its loaded state.
    const bool ready = IsAdAvailable();
    if (AdsController* ads = AdsController::instance.get()) ads->ShowRewardBasedVideo();
    else log::info("Reward based video ad is not ready yet");
    // The video went between the offer and the press: nothing will close it, so the run ends as
    // after a video closed without paying out.
    if (!ready) {
        if (BaseDialog* offer = adsShowView.get()) offer->OnHideDialog();
        // With the flag down again, a late event from the video is ignored. The popup that follows
        // also hides the target that was shown a few lines above.
        usedAdContinue = false;
        showGameOverPopup();
    }
}

// The kind has to be set before Continue, which counts it and then clears it.
void GamePlayManager::AdShowSucessfully() {
    if (BaseDialog* offer = adsShowView.get()) offer->OnHideDialog();
    continueKind_ = ContinueKind::Video;
    Continue();
}

void GamePlayManager::HandleRewardBasedVideoRewarded(ads::RewardedVideo&, const ads::Reward&) {
    // A second pay-out of the same video would continue twice.
    if (!usedAdContinue || doneWatchingAd) return;
    // Set before continuing, so the close event that follows a pay-out does not end the run that
    // has just resumed.
    doneWatchingAd = true;
    AdShowSucessfully();
}

// Acts only on a video closed without a pay-out. The two handlers count on the reward arriving
// before the close: once this has cleared usedAdContinue, a later reward is ignored.
void GamePlayManager::HandleRewardBasedVideoClosed(ads::RewardedVideo&, const ads::EventArgs&) {
    if (!usedAdContinue || doneWatchingAd) return;
    if (BaseDialog* offer = adsShowView.get()) offer->OnHideDialog();
    usedAdContinue = false;
    showGameOverPopup();
}

// False when the controller or its video is missing, so GameOver then goes to the game-over screen
// unless a second chance was drawn.
bool GamePlayManager::IsAdAvailable() const {
    const AdsController* ads = AdsController::instance.get();
    return ads && ads->rewardBasedVideo && ads->rewardBasedVideo->IsLoaded();
}

// Resumes the run on the same target: settles the counts, gives back the unspent knives, replaces
// the thrower and readies a knife. The game-over flag has to fall before vGenerateKnife, which
// does nothing while it is set.
void GamePlayManager::Continue() {
    // A continue without a run end to undo (a late banner, a second press) changes nothing.
    if (!GameManager::isGameOver || gameOverShown_) return;
    // A countdown left running would decline later and put the game-over screen over the resumed
    // run.
    if (currentShowingAdsPopup) {
        stopRoutine(currentShowingAdsPopup);
        currentShowingAdsPopup = {};
    }
    switch (continueKind_) {
        case ContinueKind::SecondChance: ++runEndCounts.secondChances; break;
        case ContinueKind::Extra: ++runEndCounts.extraContinues; break;
        case ContinueKind::Video: ++runEndCounts.videoContinues; break;
        case ContinueKind::None: break;
    }
    continueKind_ = ContinueKind::None;
    GameManager::isGameOver = false;
    setShown(fireBtn, true);
    // The clashed knife and the readied one are given back: only the stuck ones count as spent.
    const Circle* circle = currentCircle.get();
    const int stuck = circle ? int(circle->hitedKnife.size()) : 0;
    // With totalKnife 9 and five knives stuck, the count becomes 5 whatever number was thrown,
    // which leaves four throws.
    setTotalSpawnKnife(stuck);
    log::info("Knives stuck in the target: " + std::to_string(stuck));
    log::info("totalSpawnKnife: " + std::to_string(totalSpawnKnife()));
    if (KnifeCounter* counter = KnifeCounter::intance.get()) counter->setHitedKnife(totalSpawnKnife());
    // The hidden thrower and the knife hidden in the hand at the clash are never shown again:
    // kept, they would pile up under the hand over a long run, one of each per continue.
    if (SceneObject* old = thrower_.get()) world().destroy(old);
    // Only a knife that was never thrown and is hidden is destroyed; one already thrown is left to
    // its own course. The reference is emptied so that nothing uses the destroyed knife before
    // vGenerateKnife sets the next.
    if (Knife* readied = currentKnife.get(); readied && !readied->isFire && !readied->gameObject()->activeSelf()) {
        world().destroy(readied->gameObject());
        currentKnife = {};
    }
    SpawnGun();
    // Tops up the list to the throws that remain. With totalKnife 9, five stuck and two knives
    // still waiting, two more are made to reach four.
    if (circle) fillHand(circle->totalKnife - stuck);
    setShown(circleSpawnPoint, true);
    if (Circle* target = world().findObjectOfType<Circle>()) target->ResumeRotation();
    setShown(playLayout, true);
    // Comes after fillHand so that the knife is taken from the prepared list.
    vGenerateKnife();
}

// Reached from GameOver, a declined offer, a video that was not ready and one closed unpaid. The
// flag lets the first of them through and turns the others away, so the screen is counted and the
// records are written once per run end.
void GamePlayManager::showGameOverPopup() {
    if (gameOverShown_) return;
    gameOverShown_ = true;
    ++runEndCounts.gameOverScreens;
    setShown(circleSpawnPoint, false);
    setShown(fireBtn, false);
    if (mode() == GameMode::Challenge) {
        // Nothing is saved in a challenge.
        if (BaseDialog* screen = gameChallengeOverDialog.get()) {
            screen->gameObject()->setActive(true);
            screen->ShowDialog(circleData ? circleData->config : static_cast<ChallengeConfig*>(nullptr), {});
        } else {
            log::error("No challenge game-over screen in the scene (gameChallengeOverDialog)");
        }
        // Leaves before the score labels and the high-score updates, which belong to the normal
        // mode.
        return;
    }
    if (BaseDialog* screen = gameOverView.get()) screen->ShowDialog({}, {});
    else log::error("No game-over screen in the scene (gameOverView)");
    const int score = GameManager::score();
    const int stage = GameManager::Stage();
    if (ui::Label* l = gameOverSocreLbl.get()) l->setText(std::to_string(score));
    if (ui::Label* l = gameOverStageLbl.get()) l->setText("Stage " + std::to_string(stage));
    if (stage >= GameManager::HighStage()) GameManager::setHighStage(stage);
    // Equalling the record counts as a new best: with a record of 120, a score of 120 shows the
    // mark and 119 hides it. The stage record above is kept separately, so either can rise without
    // the other.
    if (score >= GameManager::HighScore()) {
        GameManager::setHighScore(score);
        setShown(newBestScore, true);
    } else {
        setShown(newBestScore, false);
    }
}

// Does nothing without a video or when already subscribed, so repeated calls never add a second
// pair of handlers. The close handler is added even when the rewards were given up.
void GamePlayManager::subscribeRewardedVideo() {
    AdsController* ads = AdsController::instance.get();
    if (!ads || !ads->rewardBasedVideo || subscribedVideo_) return;
    Ref<GamePlayManager> self(this);
    // Remembered so that later calls can tell whether the controller still holds the same video
    // before using the subscription numbers.
    subscribedVideo_ = ads->rewardBasedVideo;
    if (!rewardsTaken_)
        rewardedSub_ = ads->rewardBasedVideo->OnAdRewarded.subscribe([self](ads::RewardedVideo& s, const ads::Reward& a) {
            if (GamePlayManager* g = self.get()) g->HandleRewardBasedVideoRewarded(s, a);
        });
    closedSub_ = ads->rewardBasedVideo->OnAdClosed.subscribe([self](ads::RewardedVideo& s, const ads::EventArgs& a) {
        if (GamePlayManager* g = self.get()) g->HandleRewardBasedVideoClosed(s, a);
    });
}

void GamePlayManager::letGoOfRewards() {
    // Set even when nothing is subscribed yet, so that a subscription made later leaves the
    // rewarded handler out.
    rewardsTaken_ = true;
    AdsController* ads = AdsController::instance.get();
    if (rewardedSub_ && ads && ads->rewardBasedVideo && ads->rewardBasedVideo == subscribedVideo_)
        ads->rewardBasedVideo->OnAdRewarded.unsubscribe(rewardedSub_);
    // Zero means not subscribed, which is what listensToRewards reports. The close subscription is
    // not touched here.
    rewardedSub_ = 0;
}

void GamePlayManager::unsubscribeRewardedVideo() {
    AdsController* ads = AdsController::instance.get();
    // A video that went meanwhile took its subscriptions with it.
    if (ads && ads->rewardBasedVideo && ads->rewardBasedVideo == subscribedVideo_) {
        ads->rewardBasedVideo->OnAdRewarded.unsubscribe(rewardedSub_);
        ads->rewardBasedVideo->OnAdClosed.unsubscribe(closedSub_);
    }
    // Cleared in every case, since subscribeRewardedVideo refuses to work while a video is
    // recorded here.
    subscribedVideo_ = nullptr;
    rewardedSub_ = 0;
    closedSub_ = 0;
}

// ---- buttons ------------------------------------------------------------------------------

void GamePlayManager::RestartGame() {
    SoundManager::PlayButtonClick();
    // A second press while the scene is loading still clicks, but neither counts as a restart nor
    // loads again.
    if (scenes::loading()) return;
    ++runEndCounts.restarts;
    scenes::load("GameScene");
}

void GamePlayManager::BackToHome() {
    SoundManager::PlayButtonClick();
    // Looked up by name and destroyed before Home loads; when there is no such object the step is
    // skipped.
    if (SceneObject* helper = world().find("GeneralFunction")) world().destroy(helper);
    scenes::load("Home");
}

void GamePlayManager::BackToChallenge() { BackToHome(); }

void GamePlayManager::OpenShop() {
    SoundManager::PlayButtonClick();
    if (KnifeShop* shop = KnifeShop::intance.get()) shop->showShop();
    else log::warning("No knife shop in the scene");
}

void GamePlayManager::SettingClick() {
    SoundManager::PlayButtonClick();
    // Only a hint in the log: the signal is emitted either way, and with no listener nothing
    // opens.
    if (settingsRequested.listeners() == 0) log::warning("No settings panel in the scene");
    settingsRequested.emit();
}

void GamePlayManager::OnClickShowPowerUp() {
    SoundManager::PlayButtonClick();
    if (GUIManager* gui = GUIManager::Instance()) gui->ShowDialog<BaseDialog>("GUIs/Dialogs/PowerUp/PowerUpDialog");
}

void GamePlayManager::OnClickShowChallenge() {
    SoundManager::PlayButtonClick();
    if (GUIManager* gui = GUIManager::Instance()) gui->ShowDialog<BaseDialog>("GUIs/Dialogs/Challenge/ChallengeDialog");
}

void GamePlayManager::FBClick() { SoundManager::PlayButtonClick(); }

void GamePlayManager::ShareClick() { SoundManager::PlayButtonClick(); }

}  // namespace sw
