// The boss-defeated screen: the defeated animation, the double-XP effect, the XP of the win
// filling the bar, a reached level-up turned into the review of the upgraded power-up, then the
// run goes on (ShowEnd) exactly once per show.
#pragma once
#include <any>
#include <functional>

#include "framework/BaseDialog.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/AssetRef.h"
#include "progression/PowerUpReview.h"
#include "progression/ShowPowerUp.h"
#include "progression/XpBarDialog.h"

namespace sw {

class BossDefeatedDialog : public BaseDialog {
public:
    // Authored.
    Ref<SkeletonAnimation> skeletonDefeated;
    // The double-XP effect.
    Ref<SkeletonAnimation> skeletonExp;
    // Also open the boss-defeated knife dialog.
    bool isUnlockKnife = false;
    // Read by nothing.
    bool isUnlockPower = false;
    Ref<XpBarDialog> barDialog;
    Ref<PowerUpReview> upReview;
    ClipRef doubleXpClip;
    // Run time: the level-up callback of the last show.
    ShowPowerUp showPowerUp;

    template <class F>
    static void fields(F& f) {
        BaseDialog::fields(f);
        f.add("skeletonDefeated", &BossDefeatedDialog::skeletonDefeated)
            .add("skeletonExp", &BossDefeatedDialog::skeletonExp)
            .add("isUnlockKnife", &BossDefeatedDialog::isUnlockKnife)
            .add("isUnlockPower", &BossDefeatedDialog::isUnlockPower)
            .add("barDialog", &BossDefeatedDialog::barDialog)
            .add("upReview", &BossDefeatedDialog::upReview)
            .add("doubleXpClip", &BossDefeatedDialog::doubleXpClip);
    }

    // `data` is the double-XP multiplier of the award (2: the double-XP effect plays).
    void ShowDialog(std::any data, std::function<void()> callback) override;
    // Scales the XP bar in.
    void AnimationShow() override;
    void RunAnimation();
    // The bar's report: a level-up shows the review and waits for OK; none ends the screen.
    void ShowPower(bool upLevel);
    // The OK button: ends the screen and continues the run.
    void OnClickOk();
    // Switches the screen off at once.
    void OnHideDialog() override;

    static constexpr const char* kKnifeDialog = "GUIs/Dialogs/BossDefeated/BossDefeated Knife Dialog";

protected:
    void onStart() override;

private:
    // Hides the screen and continues the run, once per show.
    void Finish();
    int show_ = 0;
    bool finished_ = true;
};

}  // namespace sw
