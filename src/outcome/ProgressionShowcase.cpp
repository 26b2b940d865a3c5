/*
 * Opens the progression and boss screens one at a time, without playing up to them. Most are
 * opened by path through GUIManager, while the two boss screens are looked up in the world and
 * skipped when absent. The review and the boss-defeated screen work on the real PowerUpConfigs,
 * whereas ShowLevelCleared hands over a copy of a challenge.
 */
#include "outcome/ProgressionShowcase.h"

#include "framework/GUIManager.h"
#include "outcome/BossDefeatedDialog.h"
#include "outcome/BossFightDialog.h"
#include "platform/scene/World.h"
#include "platform/ui/Actions.h"
#include "progression/ChallengeConfigs.h"
#include "progression/ChallengeDialog.h"
#include "progression/EndChallengeDialog.h"
#include "progression/OnPowerUpDialog.h"
#include "progression/PowerUpConfigs.h"
#include "progression/PowerUpDialog.h"
#include "progression/PowerUpReview.h"

namespace sw {

namespace {
void trigger(PowerUpType type) {
    GUIManager::Instance()->ShowDialog<OnPowerUpDialog>("GUIs/Dialogs/PowerUp/OnPowerUpDialog", type);
}
}  // namespace

void ProgressionShowcase::ShowPowerUps() {
    GUIManager::Instance()->ShowDialog<PowerUpDialog>("GUIs/Dialogs/PowerUp/PowerUpDialog");
}

void ProgressionShowcase::ShowReview() {
    std::vector<PowerUpConfig>& configs = PowerUpConfigs::Instance().configs;
    // front() on an empty list is undefined, so at least one power-up must exist.
    if (configs.empty()) return;
    GUIManager::Instance()->ShowDialog<PowerUpReview>("GUIs/Dialogs/PowerUp/PowerPreivewDialog", configs.front());
}

void ProgressionShowcase::ShowBossIntro() {
    if (auto* d = world().findObjectOfType<BossFightDialog>(true)) d->ShowDialog({}, nullptr);
}

void ProgressionShowcase::ShowBossDefeated() {
    // 1 is a plain award; the 2 passed below brings the double-XP effect. A level-up reported by
    // the bar upgrades a power-up for real.
    if (auto* d = world().findObjectOfType<BossDefeatedDialog>(true)) d->ShowDialog(1, nullptr);
}

void ProgressionShowcase::ShowBossDefeatedDouble() {
    if (auto* d = world().findObjectOfType<BossDefeatedDialog>(true)) d->ShowDialog(2, nullptr);
}

void ProgressionShowcase::ShowChallenges() {
    GUIManager::Instance()->ShowDialog<ChallengeDialog>("GUIs/Dialogs/Challenge/ChallengeDialog");
}

void ProgressionShowcase::ShowLevelCleared() {
    std::vector<ChallengeConfig>& configs = ChallengeConfigs::Instance().configs;
    if (configs.empty()) return;
    // The dialog receives a pointer, so the copy is kept in a member: a local would be gone once
    // this returns.
    sample_ = configs.front();
    GUIManager::Instance()->ShowDialog<EndChallengeDialog>("GUIs/Dialogs/Challenge/EndChallengeDialog", &sample_);
}

void ProgressionShowcase::ShowSecondChance() { trigger(PowerUpType::SECOND_CHANCE); }
void ProgressionShowcase::ShowExtraContinue() { trigger(PowerUpType::EXTRA_CONTINUE); }

}  // namespace sw
