// The boss intro: an animation with the fight caption; the screen removes itself when the
// animation has played.
#pragma once
#include <any>
#include <functional>

#include "framework/BaseDialog.h"
#include "platform/anim/SkeletonAnimation.h"

namespace sw {

class BossFightDialog : public BaseDialog {
public:
    // Authored.
    Ref<SkeletonAnimation> skeleton;
    // The fight caption, scaled in.
    ObjRef txtFight;

    template <class F>
    static void fields(F& f) {
        BaseDialog::fields(f);
        f.add("skeleton", &BossFightDialog::skeleton).add("txtFight", &BossFightDialog::txtFight);
    }

    // Takes no data; the callback is stored and never run.
    void ShowDialog(std::any data, std::function<void()> callback) override;
    // Restarts the intro; the screen switches off when it completes.
    void RunAnimation();
    void AnimationShow() override {}
    // Switches the screen off at once.
    void OnHideDialog() override;

private:
    int completeHandler_ = 0;
};

}  // namespace sw
