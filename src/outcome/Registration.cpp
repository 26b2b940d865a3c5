/*
 * Makes the components of the screens around a run's end, and the sample scene that shows them,
 * known to the scene system, and names the methods that UI actions may call on them. The groups
 * this code builds on are registered first, from gameplay to animation, then the component types
 * with their actions. A flag makes later calls do nothing, so start-up code and tests can both
 * call it.
 */
#include "outcome/Registration.h"

#include "framework/Registration.h"
#include "gameplay/Registration.h"
#include "outcome/AdsShowDialog.h"
#include "outcome/BossDefeatedDialog.h"
#include "outcome/BossDefeatedKnifeDialog.h"
#include "outcome/BossFightDialog.h"
#include "outcome/BossScreens.h"
#include "outcome/GameOverChallengeDialog.h"
#include "outcome/GameOverDialogs.h"
#include "outcome/ProgressionShowcase.h"
#include "platform/anim/AnimModule.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Actions.h"
#include "platform/ui/UiModule.h"
#include "progression/Registration.h"
#include "services/Registration.h"

namespace sw::outcome {

void registerAll() {
    static bool done = false;
    if (done) return;
    // Set before the calls below, so a call that came back here from one of them would return at
    // once instead of recursing.
    done = true;
    gameplay::registerAll();
    progression::registerAll();
    framework::registerAll();
    services::registerAll();
    ui::registerAll();
    anim::registerAll();

    SW_REGISTER_COMPONENT(ProgressionShowcase);
    // An action line takes the class and the method by name, so renaming a handler means changing
    // its line here as well.
    SW_UI_ACTION(ProgressionShowcase, ShowPowerUps);
    SW_UI_ACTION(ProgressionShowcase, ShowReview);
    SW_UI_ACTION(ProgressionShowcase, ShowSecondChance);
    SW_UI_ACTION(ProgressionShowcase, ShowBossIntro);
    SW_UI_ACTION(ProgressionShowcase, ShowChallenges);
    SW_UI_ACTION(ProgressionShowcase, ShowLevelCleared);
    SW_UI_ACTION(ProgressionShowcase, ShowBossDefeated);
    SW_UI_ACTION(ProgressionShowcase, ShowBossDefeatedDouble);
    SW_UI_ACTION(ProgressionShowcase, ShowExtraContinue);
    SW_REGISTER_COMPONENT(BossFightDialog);
    SW_REGISTER_COMPONENT(BossDefeatedDialog);
    SW_UI_ACTION(BossDefeatedDialog, OnClickOk);
    SW_REGISTER_COMPONENT(BossDefeatedKnifeDialog);
    SW_REGISTER_COMPONENT(BossScreens);
    SW_REGISTER_COMPONENT(AdsShowDialog);
    SW_UI_ACTION(AdsShowDialog, OnClickContinue);
    SW_UI_ACTION(AdsShowDialog, OnClickNoThank);
    SW_REGISTER_COMPONENT(GameOverDialogs);
    SW_UI_ACTION(GameOverDialogs, OnRandomBtn);
    SW_UI_ACTION(GameOverDialogs, OnRestartBtn);
    SW_UI_ACTION(GameOverDialogs, OnBackHome);
    SW_UI_ACTION(GameOverDialogs, OnClickShowShop);
    SW_UI_ACTION(GameOverDialogs, OnClickShare);
    SW_UI_ACTION(GameOverDialogs, OnShowFacebook);
    SW_UI_ACTION(GameOverDialogs, OnShowSetting);
    SW_UI_ACTION(GameOverDialogs, OnClickShowPowerUp);
    SW_UI_ACTION(GameOverDialogs, OnClickShowChallenge);
    SW_REGISTER_COMPONENT(GameOverChallengeDialog);
}

}  // namespace sw::outcome
