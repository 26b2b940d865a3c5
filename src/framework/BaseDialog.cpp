/*
 * Drives a dialog from activation through the panel's scale-up to its callback, and from the close
 * button through the scale-down to deactivation. Closing goes by way of the dialog manager.
 */
#include "framework/BaseDialog.h"

#include "framework/GUIManager.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Actions.h"
#include "services/SoundManager.h"

namespace sw {

void BaseDialog::ShowDialog(std::any data, std::function<void()> callback) {
    gameObject()->setActive(true);
    this->data = std::move(data);
    this->callback = std::move(callback);
    // Comes last because without a panel the show completes inside this call and needs the
    // callback already stored.
    AnimationShow();
}

void BaseDialog::AnimationShow() { tweenPanel(0.0f, 1.0f, &BaseDialog::OnCompleteShow); }

void BaseDialog::OnCompleteShow() {
    // Taken out first: the callback may show this dialog again with a new one.
    auto cb = std::move(callback);
    callback = nullptr;
    if (cb) cb();
}

void BaseDialog::OnClickClose() {
    if (GUIManager* gui = GUIManager::Instance()) gui->OnCloseDialog(this);
    SoundManager::PlayButtonClick();
}

// A negative start keeps the current scale, so closing halfway through the show shrinks from there
// without a jump.
void BaseDialog::OnHideDialog() { tweenPanel(-1.0f, 0.0f, &BaseDialog::OnCompleteHide); }

void BaseDialog::OnCompleteHide() { gameObject()->setActive(false); }

void BaseDialog::tweenPanel(float from, float to, void (BaseDialog::*done)()) {
    panelTween_.cancel();
    SceneObject* body = panel.get();
    if (!body) {
        log::warning("Dialog \"" + gameObject()->name + "\" has no panel; it shows and hides without animation");
        (this->*done)();
        return;
    }
    if (from >= 0) body->setLocalScale({from, from, from});
    // The tween may outlive the dialog, so the completion checks the reference instead of using a
    // bare this.
    Ref<BaseDialog> self(this);
    panelTween_ = tween::scale(body, {to, to, to}, transitionTime).setOnComplete([self, done] {
        if (BaseDialog* d = self.get()) (d->*done)();
    });
}

}  // namespace sw
