/*
 * Plays the boss intro and scales its caption in alongside. ShowDialog restarts the animation,
 * whose completion handler hides the screen, so the dialog needs no button or timer to close.
 */
#include "outcome/BossFightDialog.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"

namespace sw {

void BossFightDialog::ShowDialog(std::any data, std::function<void()> callback) {
    BaseDialog::ShowDialog(std::move(data), std::move(callback));
    RunAnimation();
    if (SceneObject* caption = txtFight.get()) {
        tween::cancelAll(caption);
        caption->setLocalScale({0, 0, 0});
        tween::scale(caption, {1, 1, 1}, transitionTime).setDelay(0.1f);
    }
}

void BossFightDialog::RunAnimation() {
    SkeletonAnimation* player = skeleton.get();
    // Without an animation no completion would ever arrive, so the screen is hidden at once.
    if (!player) {
        OnHideDialog();
        return;
    }
    player->initialize();
    // Every show's handler would only switch the screen off again; one is kept.
    if (completeHandler_) player->removeCompleteHandler(completeHandler_);
    Ref<BossFightDialog> self(this);
    completeHandler_ = player->addCompleteHandler([self] {
        if (BossFightDialog* d = self.get()) d->OnHideDialog();
    });
}

void BossFightDialog::OnHideDialog() { OnCompleteHide(); }

}  // namespace sw
