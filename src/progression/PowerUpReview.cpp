#include "progression/PowerUpReview.h"

#include "gameplay/GamePlayManager.h"
#include "platform/scene/SceneObject.h"
#include "progression/PowerUpConfig.h"

namespace sw {

void PowerUpReview::ShowDialog(std::any data, std::function<void()> callback) {
    BaseDialog::ShowDialog(data, std::move(callback));
    if (const PowerUpConfig* config = std::any_cast<PowerUpConfig>(&data)) {
        if (config->animation && animation) animation->setSkeletonData(config->animation);
        if (ui::Label* name = txtName.get()) name->text = config->GetTextReview();
    }
    // Nothing is thrown behind the review during a run.
    if (GamePlayManager* run = GamePlayManager::instance.get())
        if (SceneObject* fire = run->fireBtn.get()) fire->setActive(false);
}

SW_REGISTER_COMPONENT(PowerUpReview);

}  // namespace sw
