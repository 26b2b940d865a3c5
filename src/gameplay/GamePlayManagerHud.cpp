// The play labels and the stage counter of the game scene.
#include "gameplay/GamePlayManager.h"

#include "gameplay/StageCounter.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "profile/GameManager.h"

namespace sw {

void GamePlayManager::UpdateLable() {
    if (ui::Label* l = lblScore.get()) l->setText(std::to_string(GameManager::score()));
    const int stage = GameManager::Stage();
    const int icons = int(stageIcons.size());
    if (isBossStage()) {
        for (int i = 0; i + 1 < icons; ++i)
            if (ui::Image* img = stageIcons[size_t(i)].get()) img->gameObject()->setActive(false);
        if (icons > 0)
            if (ui::Image* last = stageIcons.back().get()) last->color = stageIconActiveColor;
        if (ui::Label* l = lblStage.get()) {
            l->color = stageIconActiveColor;
            // Copied only when it changes: a boss's name is too long to copy for free.
            if (l->text != currentBossName) l->setText(currentBossName);
        }
        return;
    }
    if (ui::Label* l = lblStage.get()) l->setText("STAGE " + std::to_string(stage));
    for (int i = 0; i < icons; ++i) {
        ui::Image* img = stageIcons[size_t(i)].get();
        if (!img) continue;
        img->gameObject()->setActive(true);
        img->color = i < stage % icons ? stageIconActiveColor : stageIconNormalColor;
    }
    if (ui::Label* l = lblStage.get()) l->color = stageIconNormalColor;
}

void GamePlayManager::rebuildStageCounter(int count) {
    if (StageCounter* sc = stageCounter.get()) {
        sc->SetCounter(count);
        stageIcons = sc->GetImageStages();
        // Fresh icons come in the template's colours; show the stage on them at once rather than
        // at the next score change.
        UpdateLable();
    }
}

}  // namespace sw
