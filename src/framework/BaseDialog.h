// Base of every pop-up dialog: shown with a scale-up of its panel, hidden with a scale-down.
#pragma once
#include <any>
#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Tween.h"

namespace sw {

class BaseDialog : public Component {
public:
    // Authored.
    // The visible body; only it is scaled by the show and hide animations.
    ObjRef panel;
    // Length of the show and of the hide animation, seconds.
    float transitionTime = 0.2f;

    // Run time.
    // The argument of the last ShowDialog; its meaning belongs to the derived dialog.
    std::any data;
    // Runs once when the show animation has finished.
    std::function<void()> callback;

    template <class F>
    static void fields(F& f) {
        f.add("panel", &BaseDialog::panel).add("transitionTime", &BaseDialog::transitionTime, Range{0, 10});
    }

    // Activate, keep data and callback, animate in.
    virtual void ShowDialog(std::any data, std::function<void()> callback);
    // Panel from scale 0 to 1 over transitionTime, linear; then OnCompleteShow.
    virtual void AnimationShow();
    // Runs the callback once.
    virtual void OnCompleteShow();
    // The close button: closes through the dialog manager, then the button sound.
    virtual void OnClickClose();
    // Panel to scale 0 over transitionTime, linear; then OnCompleteHide.
    virtual void OnHideDialog();
    // Deactivates the dialog's object.
    virtual void OnCompleteHide();

protected:
    // Tweens the panel's scale to `to`, replacing a show or hide still under way (so a re-shown
    // dialog cannot finish an older animation and fire its new callback early); `done` runs at
    // the end, or at once when there is no panel.
    void tweenPanel(float from, float to, void (BaseDialog::*done)());

private:
    TweenHandle panelTween_;
};

}  // namespace sw
