/*
 * Links the sound and vibration switches to the saved settings; either switch may be null. Call
 * showSwitches before listenToSwitches, so that filling in the values does not act as a player's
 * flip.
 */
#include "home/SettingSwitches.h"

#include "profile/GameManager.h"
#include "services/SoundManager.h"

namespace sw::settings {

void showSwitches(ui::Toggle* sound, ui::Toggle* vibration) {
    if (sound) sound->setIsOn(GameManager::Sound());
    if (vibration) vibration->setIsOn(GameManager::Vibration());
}

// Adds without removing, so the caller must clear earlier listeners first. The listeners capture
// nothing and do not depend on the dialog's lifetime.
void listenToSwitches(ui::Toggle* sound, ui::Toggle* vibration) {
    if (sound)
        sound->onValueChanged.add([](bool on) {
            GameManager::setSound(on);
            // Only switching on gives a sample, after the setting has been stored.
            if (!on) return;
            if (SoundManager* manager = SoundManager::instance.get()) manager->PlaySingle(manager->btnSfx, 1.0f);
        });
    if (vibration)
        vibration->onValueChanged.add([](bool on) {
            GameManager::setVibration(on);
            if (!on) return;
            if (SoundManager* manager = SoundManager::instance.get()) manager->playVibrate();
        });
}

}  // namespace sw::settings
