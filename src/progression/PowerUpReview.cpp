/*
 * Fills the panel once the base dialog has been shown, then announces it.
 */
#include "progression/PowerUpReview.h"

#include "platform/scene/SceneObject.h"
#include "progression/PowerUpConfig.h"

namespace sw {

Signal<> PowerUpReview::shown;

void PowerUpReview::ShowDialog(std::any data, std::function<void()> callback) {
    BaseDialog::ShowDialog(data, std::move(callback));
    // The pointer form of any_cast yields null for another type or no value, instead of throwing.
    if (const PowerUpConfig* config = std::any_cast<PowerUpConfig>(&data)) {
        if (config->animation && animation) animation->setSkeletonData(config->animation);
        if (ui::Label* name = txtName.get()) name->text = config->GetTextReview();
    }
    shown.emit();
}

}  // namespace sw
