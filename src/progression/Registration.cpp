/*
 * Makes the progression components, their button actions and two configuration checks known to the
 * platform, after the modules called first have registered theirs. One function does it all, and a
 * static flag lets it run its body once however often it is called.
 */
#include "progression/Registration.h"

#include "collection/Registration.h"
#include "framework/Registration.h"
#include "platform/anim/AnimModule.h"
#include "platform/runtime/AssetCheck.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Actions.h"
#include "platform/ui/UiModule.h"
#include "profile/Registration.h"
#include "progression/ChallengeConfigsCheck.h"
#include "progression/ChallengeDialog.h"
#include "progression/ChallengeItem.h"
#include "progression/EndChallengeDialog.h"
#include "progression/JoinGameHelper.h"
#include "progression/OnPowerUpDialog.h"
#include "progression/PowerUpConfigsCheck.h"
#include "progression/PowerUpDialog.h"
#include "progression/PowerUpItem.h"
#include "progression/PowerUpReview.h"
#include "progression/RewardUnlockButton.h"
#include "progression/RewardedVideoButton.h"
#include "progression/XpBarDialog.h"
#include "services/Registration.h"

namespace sw::progression {

void registerAll() {
    static bool done = false;
    if (done) return;
    // Set before the calls below, so a call that came back here from one of them would return at
    // once instead of recursing.
    done = true;
    collection::registerAll();
    framework::registerAll();
    services::registerAll();
    profile::registerAll();
    anim::registerAll();
    ui::registerAll();

    SW_REGISTER_COMPONENT(JoinGameHelper);
    SW_REGISTER_COMPONENT(OnPowerUpDialog);
    SW_REGISTER_COMPONENT(XpBarDialog);
    SW_REGISTER_COMPONENT(PowerUpItem);
    SW_UI_ACTION(PowerUpItem, ClickPowerup);
    SW_REGISTER_COMPONENT(PowerUpReview);
    SW_REGISTER_COMPONENT(PowerUpDialog);
    // Only the two concrete buttons are registered; their base RewardedVideoOffer has a pure
    // virtual reward handler and cannot be created. Both inherit OnClick from it, yet the action
    // is registered for each class by itself.
    SW_REGISTER_COMPONENT(RewardedVideoButton);
    SW_UI_ACTION(RewardedVideoButton, OnClick);
    SW_REGISTER_COMPONENT(RewardUnlockButton);
    SW_UI_ACTION(RewardUnlockButton, OnClick);
    SW_REGISTER_COMPONENT(ChallengeItem);
    SW_UI_ACTION(ChallengeItem, OnClickPlayChallenge);
    SW_REGISTER_COMPONENT(ChallengeDialog);
    SW_REGISTER_COMPONENT(EndChallengeDialog);
    SW_UI_ACTION(EndChallengeDialog, OnMenu);
    SW_UI_ACTION(EndChallengeDialog, OnNextChallenge);
    // The check functions are passed on, not called here.
    assetcheck::add("Configs/ChallengeConfigs", checkChallengeConfigs);
    assetcheck::add("Configs/PowerUpConfigs", checkPowerUpConfigs);
}

}  // namespace sw::progression
