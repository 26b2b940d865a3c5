/*
 * Makes the game's components and button handlers known to the engine by name, starting with the
 * other modules and ending with the home module's own. A class or handler that authored scenes
 * refer to needs its line here.
 */
#include "home/Registration.h"

#include "collection/Registration.h"
#include "framework/Registration.h"
#include "gameplay/Registration.h"
#include "home/GiftDialog.h"
#include "home/HomeShowcase.h"
#include "home/MainMenu.h"
#include "home/SettingDialog.h"
#include "home/SettingUI.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Actions.h"
#include "platform/ui/UiModule.h"
#include "profile/Registration.h"
#include "progression/Registration.h"
#include "services/Registration.h"

namespace sw::home {

void registerAll() {
    // Further calls return at once, so nothing is registered twice. The flag is set before the
    // modules are called, which also stops a nested call from starting over.
    static bool done = false;
    if (done) return;
    done = true;
    gameplay::registerAll();
    progression::registerAll();
    collection::registerAll();
    framework::registerAll();
    services::registerAll();
    profile::registerAll();
    ui::registerAll();
    render::registerAll();

    // Each action names a handler of the class registered just above it; keep the two together
    // when adding one.
    SW_REGISTER_COMPONENT(MainMenu);
    SW_UI_ACTION(MainMenu, OnPlayClick);
    SW_UI_ACTION(MainMenu, RateGame);
    SW_UI_ACTION(MainMenu, OnGiftClick);
    SW_UI_ACTION(MainMenu, OpenShopUI);
    SW_UI_ACTION(MainMenu, OpenChallengeDialog);
    SW_UI_ACTION(MainMenu, OpenSettingUI);
    SW_UI_ACTION(MainMenu, OpenPowerUpDialog);
    SW_UI_ACTION(MainMenu, ClearPlayPref);
    // Has no actions: the dialog closes by its own timer, not by a button.
    SW_REGISTER_COMPONENT(GiftDialog);
    SW_REGISTER_COMPONENT(SettingDialog);
    SW_UI_ACTION(SettingDialog, OnClickFB);
    SW_UI_ACTION(SettingDialog, OnClickInstagram);
    SW_UI_ACTION(SettingDialog, OnClickTwitter);
    SW_UI_ACTION(SettingDialog, OnClickYoutube);
    SW_REGISTER_COMPONENT(SettingUI);
    SW_UI_ACTION(SettingUI, showUI);
    SW_UI_ACTION(SettingUI, hideUI);
    SW_REGISTER_COMPONENT(HomeShowcase);
    SW_UI_ACTION(HomeShowcase, ShowGift);
    SW_UI_ACTION(HomeShowcase, ShowSettingDialog);
    SW_UI_ACTION(HomeShowcase, ShowSettingUI);
}

}  // namespace sw::home
