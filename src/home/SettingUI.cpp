/*
 * Drives the play scene's sound and vibration panel. onStart wires the toggles and, if a game is
 * running, subscribes to its settings signal, which opens the panel through showUI; hideUI closes
 * it again. Both switch only the active state of UIParent.
 */
#include "home/SettingUI.h"

#include "gameplay/GamePlayManager.h"
#include "home/SettingSwitches.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Actions.h"
#include "services/SoundManager.h"

namespace sw {

Ref<SettingUI> SettingUI::intance;

void SettingUI::onCreate() {
    if (!intance) intance = this;
}

void SettingUI::onStart() {
    for (ui::Toggle* t : {soundToggle.get(), vibrationToggle.get()})
        if (t) t->onValueChanged.removeAll();
    // Must come before listenToSwitches: with the listeners already attached, loading the saved
    // values could save them again and play the samples.
    updateUI();
    settings::listenToSwitches(soundToggle.get(), vibrationToggle.get());
    // The run end's settings button opens this panel.
    if (GamePlayManager* game = GamePlayManager::instance.get()) {
        Ref<SettingUI> self(this);
        settingsRequested_ = game->settingsRequested.connect([self] {
            if (SettingUI* panel = self.get()) panel->showUI();
        });
    }
}

void SettingUI::updateUI() { settings::showSwitches(soundToggle.get(), vibrationToggle.get()); }

void SettingUI::showUI() {
    if (SceneObject* panel = UIParent.get()) panel->setActive(true);
    else log::warning("SettingUI \"" + gameObject()->path() + "\" has no UIParent to show");
}

void SettingUI::hideUI() {
    SoundManager::PlayButtonClick();
    if (SceneObject* panel = UIParent.get()) panel->setActive(false);
}

}  // namespace sw
