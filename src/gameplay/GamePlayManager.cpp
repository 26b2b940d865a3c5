// Fields, life cycle and the listening of the game scene's controller.
#include "gameplay/GamePlayManager.h"

#include "collection/ShopConfig.h"
#include "framework/BaseDialog.h"
#include "framework/Timer.h"
#include "progression/JoinGameHelper.h"
#include "gameplay/Knife.h"
#include "progression/EndChallengeDialog.h"
#include "gameplay/StageCounter.h"
#include "platform/core/Device.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "profile/GameManager.h"
#include "progression/PowerUpReview.h"
#include "progression/RewardedVideoButton.h"

namespace sw {

// Held by the first controller to reach onCreate while none is registered, and cleared by that
// same controller in onDestroy. A second controller alive at the same time never replaces it.
Ref<GamePlayManager> GamePlayManager::instance;

// Registers each member under the string beside it, misspellings such as adSocreLbl included.
// State that the code works out for itself, such as totalStage, h and the spawn count, is left out
// of the list.
void GamePlayManager::fields(Fields<GamePlayManager>& f) {
    f.add("circleTemplates", &GamePlayManager::circleTemplates)
        .add("BossTemplates", &GamePlayManager::BossTemplates)
        .add("BossRareTemplates", &GamePlayManager::BossRareTemplates)
        .add("BossLegendTemplates", &GamePlayManager::BossLegendTemplates)
        .add("circleSpawnPoint", &GamePlayManager::circleSpawnPoint)
        .add("knifeTemplate", &GamePlayManager::knifeTemplate)
        .add("gunTemplate", &GamePlayManager::gunTemplate)
        .add("fireTemplate", &GamePlayManager::fireTemplate)
        .add("KnifeSpawnPoint", &GamePlayManager::KnifeSpawnPoint)
        .add("AppleTemplate", &GamePlayManager::AppleTemplate)
        .add("lblScore", &GamePlayManager::lblScore)
        .add("lblStage", &GamePlayManager::lblStage)
        .add("stageIcons", &GamePlayManager::stageIcons)
        .add("stageIconActiveColor", &GamePlayManager::stageIconActiveColor)
        .add("stageIconNormalColor", &GamePlayManager::stageIconNormalColor)
        .add("bossFightStartSounds", &GamePlayManager::bossFightStartSounds)
        .add("bossFightEndSounds", &GamePlayManager::bossFightEndSounds)
        .add("adsShowView", &GamePlayManager::adsShowView)
        .add("adTimerImage", &GamePlayManager::adTimerImage)
        .add("adSocreLbl", &GamePlayManager::adSocreLbl)
        .add("bgUp", &GamePlayManager::bgUp)
        .add("bgDown", &GamePlayManager::bgDown)
        .add("playLayout", &GamePlayManager::playLayout)
        .add("gameOverView", &GamePlayManager::gameOverView)
        .add("gameChallengeOverDialog", &GamePlayManager::gameChallengeOverDialog)
        .add("gameOverSocreLbl", &GamePlayManager::gameOverSocreLbl)
        .add("gameOverStageLbl", &GamePlayManager::gameOverStageLbl)
        .add("newBestScore", &GamePlayManager::newBestScore)
        .add("cLevel", &GamePlayManager::cLevel)
        .add("isDebug", &GamePlayManager::isDebug)
        .add("stageCounter", &GamePlayManager::stageCounter)
        .add("fireBtn", &GamePlayManager::fireBtn)
        .add("screenParticle", &GamePlayManager::screenParticle)
        .add("expCircle", &GamePlayManager::expCircle);
}

// An empty reference is skipped, so callers can pass optional scene objects without checking them
// first.
void GamePlayManager::setShown(const ObjRef& o, bool on) {
    if (SceneObject* obj = o.get()) obj->setActive(on);
}

// Claims the instance slot before connecting any signal, because only the registered controller
// may react to profile changes, the power-up review and the next-level choice.
void GamePlayManager::onCreate() {
    device::setTargetFrameRate(80);
    if (!instance) instance = this;
    // The profile's score and stage setters refresh the labels of the live controller.
    if (instance.get() == this) {
        // The callbacks hold a Ref and not a bare pointer: one that runs after this controller is
        // gone finds nothing and returns.
        Ref<GamePlayManager> self(this);
        runChanges_ = GameManager::runChanged.connect([self] {
            if (GamePlayManager* g = self.get()) g->UpdateLable();
        });
        reviewShown_ = PowerUpReview::shown.connect([self] {
            if (GamePlayManager* g = self.get()) setShown(g->fireBtn, false);
        });
        // The level-cleared screen's next button sets up the scene being left at once.
        nextChallenge_ = EndChallengeDialog::nextLevelChosen.connect([self] {
            if (GamePlayManager* g = self.get()) g->setupGame();
        });
    }
    currentBossName.clear();
    bossName.clear();
    // The length of a normal cycle, which makes stages 5, 10, 15 and so on boss stages until
    // another count is set.
    totalStage = 5;
    // The thrower and the fire effect follow the equipped knife; with none equipped the default
    // knife is the one thrown, so its index chooses them.
    const Knife* selected = ShopConfig::Instance().knifeSelected.get();
    if (!selected) selected = knifeTemplate.get();
    // Read once per controller, so a knife equipped later leaves h as it is. With no knife at all
    // h is 0, which gives gunTemplate entry 0 and fire entry 2.
    h = selected ? selected->index : 0;
}

// The video subscription waits 0.1 s, and the notice that a button takes the rewards is connected
// at once. A button that takes them within that time is therefore already recorded in
// rewardsTaken_ when the subscription is made, and the rewarded handler is left out.
void GamePlayManager::onEnable() {
    Ref<GamePlayManager> self(this);
    Timer::Schedule(this, 0.1f, [self] {
        if (GamePlayManager* g = self.get()) g->subscribeRewardedVideo();
    });
    buttonTakesRewards_ = RewardedVideoOffer::onButtonTakesRewards.connect([self] {
        if (GamePlayManager* g = self.get()) g->letGoOfRewards();
    });
}

// Undoes onEnable. rewardsTaken_ is not cleared here, so enabling the controller again brings back
// the close handler but not a reward handler that was given up.
void GamePlayManager::onDisable() {
    buttonTakesRewards_.reset();
    unsubscribeRewardedVideo();
}

void GamePlayManager::onStart() { startGame(); }

void GamePlayManager::onUpdate() {
    // Debug: two knives in the same frame.
    if (input::keyDown(input::Key::D)) {
        // The first call ends by readying the next knife, so the second call throws that one.
        // After the last knife of a stage nothing new is readied, and the second call stops at the
        // isFire check.
        OnHitKnife();
        OnHitKnife();
    }
}

void GamePlayManager::onDestroy() {
    // An unregistered controller made no run connections in onCreate and must not clear the slot
    // of the registered one.
    if (instance.get() != this) return;
    instance = nullptr;
    runChanges_.reset();
    reviewShown_.reset();
    nextChallenge_.reset();
}

GameMode GamePlayManager::mode() const { return JoinGameHelper::Instance()->Mode; }

// The test for a positive totalStage comes first because a remainder by zero is undefined. With
// totalStage 5, stage 10 leaves 0 and is a boss stage, while stage 7 leaves 2 and is not.
bool GamePlayManager::isBossStage() const { return totalStage > 0 && GameManager::Stage() % totalStage == 0; }

}  // namespace sw
