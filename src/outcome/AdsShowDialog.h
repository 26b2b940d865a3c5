// The continue offer after a clash: go on with the same target by watching a rewarded video, or
// for free when a power-up made it so. The countdown around it is the run's (GamePlayManager).
#pragma once
#include <any>
#include <functional>

#include "framework/BaseDialog.h"
#include "platform/scene/AssetRef.h"
#include "platform/ui/Image.h"

namespace sw {

class AdsShowDialog : public BaseDialog {
public:
    // Authored.
    // The upper and the lower block of the offer.
    ObjRef top;
    ObjRef bot;
    // The decline button.
    ObjRef noThankBtn;
    // The continue button's picture: continueAds for a video, continueNoAds for a free continue.
    Ref<ui::Image> continueImage;
    SpriteRef continueAds;
    SpriteRef continueNoAds;
    // Run time: this offer is free (no video).
    bool noAds = false;

    template <class F>
    static void fields(F& f) {
        BaseDialog::fields(f);
        f.add("top", &AdsShowDialog::top)
            .add("bot", &AdsShowDialog::bot)
            .add("noThankBtn", &AdsShowDialog::noThankBtn)
            .add("continueImage", &AdsShowDialog::continueImage)
            .add("continueAds", &AdsShowDialog::continueAds)
            .add("continueNoAds", &AdsShowDialog::continueNoAds)
            .add("noAds", &AdsShowDialog::noAds);
    }

    // `data` is noAds (a bool; anything else reads as a video offer).
    void ShowDialog(std::any data, std::function<void()> callback) override;
    // Blocks and buttons grow in; no completion step.
    void AnimationShow() override;
    // Switches the offer off at once.
    void OnHideDialog() override;
    // The continue button: a free continue goes on at once, otherwise the video starts.
    void OnClickContinue();
    // The decline button: the run's decline (its countdown, sound and the game-over screen).
    void OnClickNoThank();
};

}  // namespace sw
