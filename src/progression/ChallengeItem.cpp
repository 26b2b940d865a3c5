/*
 * Copies a challenge's texts and pictures into whichever widgets the row has, and keeps the id for
 * the click.
 */
#include "progression/ChallengeItem.h"

#include "platform/ui/Actions.h"
#include "progression/ChallengeConfigs.h"
#include "services/SoundManager.h"

namespace sw {

void ChallengeItem::ParseData(const ChallengeConfig& config) {
    if (ui::Label* title = txtTitle.get()) title->text = config.name;
    if (ui::Label* stage = txtStage.get()) stage->text = config.GetNoStage();
    if (ui::Image* picture = bg.get()) picture->sprite = config.bg;
    if (ui::Image* picture = icon.get()) picture->sprite = config.icon;
    // A click passes on this id alone, so the row holds no pointer to the config.
    id = config.id;
}

void ChallengeItem::OnClickPlayChallenge() {
    SoundManager::PlayButtonClick();
    ChallengeConfigs::Instance().JoinChallenge(id);
}

}  // namespace sw
