#include "outcome/ProgressionShowcase.h"

#include "framework/GUIManager.h"
#include "platform/ui/Actions.h"
#include "progression/OnPowerUpDialog.h"

namespace sw {

namespace {
void trigger(PowerUpType type) {
    GUIManager::Instance()->ShowDialog<OnPowerUpDialog>("GUIs/Dialogs/PowerUp/OnPowerUpDialog", type);
}
}  // namespace

void ProgressionShowcase::ShowSecondChance() { trigger(PowerUpType::SECOND_CHANCE); }
void ProgressionShowcase::ShowExtraContinue() { trigger(PowerUpType::EXTRA_CONTINUE); }

SW_REGISTER_COMPONENT(ProgressionShowcase);
SW_UI_ACTION(ProgressionShowcase, ShowSecondChance);
SW_UI_ACTION(ProgressionShowcase, ShowExtraContinue);

}  // namespace sw
