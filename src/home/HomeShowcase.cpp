/*
 * Opens the gift and the two settings views straight from sample buttons, doing nothing when the
 * GUI manager is absent.
 */
#include "home/HomeShowcase.h"

#include "framework/GUIManager.h"
#include "home/GiftDialog.h"
#include "home/SettingDialog.h"
#include "home/SettingUI.h"
#include "platform/core/Log.h"
#include "platform/ui/Actions.h"
#include "services/SoundManager.h"

namespace sw {

void HomeShowcase::ShowGift() {
    // giftApples must stay an int: GiftDialog unpacks the amount by exact type and grants 0 for
    // any other.
    if (GUIManager* gui = GUIManager::Instance()) gui->ShowDialog<GiftDialog>(GiftDialog::kPath, giftApples);
}

void HomeShowcase::ShowSettingDialog() {
    SoundManager::PlayButtonClick();
    if (GUIManager* gui = GUIManager::Instance()) gui->ShowDialog<SettingDialog>(SettingDialog::kPath);
}

void HomeShowcase::ShowSettingUI() {
    SoundManager::PlayButtonClick();
    if (SettingUI* panel = SettingUI::intance.get()) panel->showUI();
    else log::warning("HomeShowcase: no SettingUI in the scene");
}

}  // namespace sw
