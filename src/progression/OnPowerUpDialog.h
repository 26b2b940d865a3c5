// The banner that plays when a power-up saves a run: its trigger animation slides in, and 2 s
// later the dialog hides and the run's continue step runs.
#pragma once
#include <any>
#include <functional>
#include <vector>

#include "framework/BaseDialog.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/ui/Label.h"
#include "progression/OnPowerUpType.h"

namespace sw {

class OnPowerUpDialog : public BaseDialog {
public:
    // Authored.
    Ref<SkeletonAnimation> animation;
    // Run time: what runs once the banner has been shown.
    std::function<void()> callBack;
    // Authored: the animation of each power-up kind.
    std::vector<OnPowerUpType> listOnPower;
    // Authored, optional: the banner's text, set to the catalogue name of the kind that fired.
    Ref<ui::Label> txtCaption;

    template <class F>
    static void fields(F& f) {
        BaseDialog::fields(f);
        f.add("animation", &OnPowerUpDialog::animation)
            .add("listOnPower", &OnPowerUpDialog::listOnPower)
            .add("txtCaption", &OnPowerUpDialog::txtCaption);
    }

    // `data` is the PowerUpType that fired; `callback` runs 2 s later, once.
    void ShowDialog(std::any data, std::function<void()> callback) override;
    // Hides the banner, then runs the stored action (taken out first, so it runs once).
    void CallBack();

    // Seconds from the show to CallBack.
    static constexpr float kShowTime = 2.0f;

private:
    Routine CallBackLater();
    RoutineId pending_;
};

}  // namespace sw
