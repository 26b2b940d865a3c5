// The controller of the game scene: stages and bosses, the play labels, the knife supply and the
// first step of the run end. Its jobs sit in separate sources: GamePlayManager.cpp (fields, life
// cycle), GamePlayManagerStages.cpp, GamePlayManagerHud.cpp, GamePlayManagerKnives.cpp and
// GamePlayManagerRunEnd.cpp.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "levels/Bosses.h"
#include "gameplay/Circle.h"
#include "progression/GameData.h"
#include "levels/GameMode.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/core/Math.h"
#include "platform/core/Signal.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Template.h"
#include "progression/PowerUpType.h"

namespace sw {
class Animator;
namespace ui {
class Image;
class Label;
}  // namespace ui

class BaseDialog;
class Fire;
class Gun;
class Knife;
class StageCounter;

class GamePlayManager : public Component {
public:
    // The controller of the current game scene; none outside it.
    static Ref<GamePlayManager> instance;

    // Normal targets: entry Stage - 1 for the stages up to 50, drawn from 11..count-2 after.
    std::vector<TemplateRef<Circle>> circleTemplates;
    std::vector<Bosses> BossTemplates;
    std::vector<Bosses> BossRareTemplates;
    std::vector<Bosses> BossLegendTemplates;
    // Parent and position of every target; hidden while a run is over.
    ObjRef circleSpawnPoint;
    // Default knife: when none is selected, and for every pre-stuck knife.
    TemplateRef<Knife> knifeTemplate;
    // Thrower per knife index; fire effects chosen by ranges of the index.
    std::vector<TemplateRef<Gun>> gunTemplate;
    std::vector<TemplateRef<Fire>> fireTemplate;
    // Parent and position of the knives in the hand, the thrower and the fire effect.
    ObjRef KnifeSpawnPoint;
    TemplateRef<> AppleTemplate;
    Ref<ui::Label> lblScore;
    Ref<ui::Label> lblStage;
    // The stage counter's icons; replaced by its own whenever it is rebuilt.
    std::vector<Ref<ui::Image>> stageIcons;
    Color stageIconActiveColor;
    Color stageIconNormalColor;
    std::vector<ClipRef> bossFightStartSounds;
    std::vector<ClipRef> bossFightEndSounds;
    // The continue offer (its data: whether it is free) with its countdown ring and score label,
    // and the game-over screens of the two modes; the screens sit above this controller, which
    // knows them as dialogs.
    Ref<BaseDialog> adsShowView;
    Ref<ui::Image> adTimerImage;
    Ref<ui::Label> adSocreLbl;
    Ref<ui::Image> bgUp;
    Ref<ui::Image> bgDown;
    // Labels and counters of the play screen; hidden at a clash.
    ObjRef playLayout;
    Ref<BaseDialog> gameOverView;
    Ref<BaseDialog> gameChallengeOverDialog;
    Ref<ui::Label> gameOverSocreLbl;
    Ref<ui::Label> gameOverStageLbl;
    ObjRef newBestScore;
    // Debug start: stage cLevel instead of 1.
    int cLevel = 1;
    bool isDebug = false;

    // "Boss : " + boss name, shown on the stage label at a boss stage.
    std::string currentBossName;
    // Identifies the boss knife to unlock.
    std::string bossName;
    Ref<Circle> currentCircle;
    // The knife waiting to be thrown.
    Ref<Knife> currentKnife;
    bool usedAdContinue = false;
    Ref<Animator> anima;
    Ref<Animator> fireAnima;
    Ref<StageCounter> stageCounter;
    // Stages per cycle: 5 in normal mode, the level's stage count in a challenge.
    int totalStage = 5;
    // Next stage description of a challenge level.
    int idCircle = 0;
    // The draw that chose the boss tier; also sets the boss experience.
    float _randompercent = 0;
    ObjRef fireBtn;
    TemplateRef<> screenParticle;
    TemplateRef<> expCircle;
    int _totalSpawnKnife = 0;
    bool doneWatchingAd = false;
    // Index of the selected knife, taken when the controller is created.
    int h = 0;
    // Level data of a challenge run; none in normal mode.
    std::optional<GameData> circleData;
    // The target just cloned, or the boss cloned ahead of its stage.
    ObjRef tempCircle;
    // Knives made in advance for the current stage.
    std::vector<Ref<Knife>> listTempKnives;
    RoutineId currentShowingAdsPopup;

    // Notices to the screens above the game: a boss stage begins (the intro shows; the 2 s wait
    // is the controller's), and the reward step after a beaten boss or challenge level is done,
    // with its double-XP multiplier (the boss-defeated screen shows it and is then the way to
    // ShowEnd; with nobody listening the run goes on at once).
    Signal<> bossFightStarted;
    Signal<int> bossDefeated;
    // The run end's settings button: the play scene's settings panel sits above the game and listens.
    Signal<> settingsRequested;

    static void fields(Fields<GamePlayManager>& f);

    int totalSpawnKnife() const { return _totalSpawnKnife; }
    void setTotalSpawnKnife(int v) { _totalSpawnKnife = v; }

    // Stage flow.
    void startGame();
    void setupGame();
    void spawnCircle();
    void NextLevel();
    void UpdateLable();
    Routine OnBossFightStart();
    void OnBossFightEnd();
    void ShowBossDefeated();
    void ShowChallDefeated();
    void ShowEnd();

    // The hand: throw command, readying and making knives, thrower and fire effect.
    void OnHitKnife();
    void vGenerateKnife();
    Knife* GetTempKnife();
    Knife* SpawnTempKnife();
    // Makes knives until the hand holds `throws`: one made at a throw would build a whole knife
    // inside a frame of play.
    void fillHand(int throws);
    void OffTempKnife();
    Gun* SpawnGun();
    void SpawnFire();
    Routine WaitAnim();

    // Run end (GamePlayManagerRunEnd.cpp): the clash effect, the game over with its second chance,
    // extra continue and video offer, the continue, the game-over screen and its buttons.
    void PlayParticleGameOver();
    void GameOver();
    // The countdown offer: 101 waits of 0.1 s unanswered, then it declines itself.
    Routine showAdPopup(bool noAds);
    void ContinueDoneShowAds();
    void Continue();
    void OnShowAds();
    void AdShowSucessfully();
    void HandleRewardBasedVideoRewarded(ads::RewardedVideo& sender, const ads::Reward& args);
    void HandleRewardBasedVideoClosed(ads::RewardedVideo& sender, const ads::EventArgs& args);
    bool IsAdAvailable() const;
    void CancleAdsShow();
    void showGameOverPopup();
    void RestartGame();
    void BackToHome();
    void BackToChallenge();
    void OpenShop();
    void SettingClick();
    void OnClickShowPowerUp();
    void OnClickShowChallenge();
    void FBClick();
    void ShareClick();

    // What the run ends of this process did (the run report reads them).
    struct RunEndCounts {
        int secondChances = 0;   // continues by the second-chance power-up
        int extraContinues = 0;  // free continues after the extra-continue banner
        int videoContinues = 0;  // continues paid by a watched video
        int offers = 0;          // countdown offers shown
        int gameOverScreens = 0;
        int restarts = 0;
    };
    static RunEndCounts runEndCounts;

    // What a target placed by this controller takes from it (rim apples and knives, effects).
    Circle::Supply targetSupply() const;

    GameMode mode() const;
    // The stage currently played is a boss stage.
    bool isBossStage() const;
    // The run's rewarded handler is subscribed (the continue by video can still pay out).
    bool listensToRewards() const { return rewardedSub_ != 0; }

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    static void setShown(const ObjRef& o, bool on);
    void rebuildStageCounter(int count);
    void placeTarget(const TemplateRef<Circle>& tmpl);
    void playOneOf(const std::vector<ClipRef>& clips);
    void subscribeRewardedVideo();
    void unsubscribeRewardedVideo();
    // A screen's video button took the rewards: a video watched from now on is not the run's.
    void letGoOfRewards();
    // Opens the power-up banner for `kind`; `then` runs when it has shown (at once without one).
    void showPowerUpBanner(PowerUpType kind, std::function<void()> then);

    // The video the handlers are subscribed to (compared, never followed) and the subscriptions.
    const ads::RewardedVideo* subscribedVideo_ = nullptr;
    ads::Event<ads::Reward>::Subscription rewardedSub_ = 0;
    ads::Event<ads::EventArgs>::Subscription closedSub_ = 0;
    // A video button took the rewards (RewardedVideoOffer::onButtonTakesRewards); the run's
    // rewarded handler stays off for this scene.
    bool rewardsTaken_ = false;
    Signal<>::Connection buttonTakesRewards_;
    // The game-over screen of this run end is up: shown, and saved, once.
    bool gameOverShown_ = false;
    // What the pending continue is, for the counts.
    enum class ContinueKind { None, SecondChance, Extra, Video } continueKind_ = ContinueKind::None;
    // The profile's score and stage, while this is the live controller.
    Signal<>::Connection runChanges_;
    // The power-up review (nothing is thrown behind it) and the next level of a cleared challenge.
    Signal<>::Connection reviewShown_;
    Signal<>::Connection nextChallenge_;
    // The thrower in the hand; a continue replaces it.
    ObjRef thrower_;
};

// Fire entry for a knife index: 0 or below -> 2, 1..3 -> 0, 4..21 -> 1, 22 and above -> 2.
int fireEntryForIndex(int h);
// A random clip index of a list of `count` clips: 0 .. count - 2 (the last never when two or more).
int drawSoundIndex(int count);
// The entry of circleTemplates for a normal stage: Stage - 1 up to stage 50, then a draw from
// 11 to count - 2 (the last entry is never drawn).
int normalTemplateIndex(int stage, int count);
// Experience of a beaten boss: 60 legendary (draw > 0.7), 40 rare (> 0.5), 20 common, times doubleXp.
int bossExperience(float randompercent, int doubleXp);

}  // namespace sw
