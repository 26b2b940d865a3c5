/*
 * Fills one list entry from its configuration and, when an unlocked entry is clicked, hands that
 * stored copy to the review dialog.
 */
#include "progression/PowerUpItem.h"

#include <string>

#include "framework/GUIManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Actions.h"
#include "progression/PowerUpReview.h"
#include "services/SoundManager.h"

namespace sw {

void PowerUpItem::ParseData(int position, const PowerUpConfig& entry) {
    config = entry;
    index = position;
    if (SceneObject* cover = panelUnlock.get()) cover->setActive(!config.isUnlock);
    // Positions count from 0 and labels from 1: a locked entry at position 2 reads "POWER-UP 3",
    // an unlocked one of value 20 starts with "20% ".
    if (ui::Label* name = txtName.get())
        name->text = config.isUnlock ? std::to_string(config.value) + "% " + config.name
                                     : "POWER-UP " + std::to_string(index + 1);
    if (ui::Image* icon = imgIcon.get()) icon->sprite = config.icon;
}

void PowerUpItem::ClickPowerup() {
    if (!config.isUnlock) return;
    SoundManager::PlayButtonClick();
    GUIManager::Instance()->ShowDialog<PowerUpReview>("GUIs/Dialogs/PowerUp/PowerPreivewDialog", config);
}

}  // namespace sw
