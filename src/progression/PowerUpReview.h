// The review of one power-up: its animation and "<value>% <name>".
#pragma once
#include <any>
#include <functional>

#include "framework/BaseDialog.h"
#include "platform/core/Signal.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/ui/Label.h"

namespace sw {

class PowerUpReview : public BaseDialog {
public:
    // Authored.
    Ref<ui::Label> txtName;
    Ref<SkeletonAnimation> animation;

    template <class F>
    static void fields(F& f) {
        BaseDialog::fields(f);
        f.add("txtName", &PowerUpReview::txtName).add("animation", &PowerUpReview::animation);
    }

    // A review has opened; the game scene's controller hides the fire button (nothing is thrown
    // behind the review during a run).
    static Signal<> shown;

    // `data` is the PowerUpConfig to show; other data only shows the panel.
    void ShowDialog(std::any data, std::function<void()> callback) override;
};

}  // namespace sw
