// The game-over screen of the normal mode: score, stage and best mark (filled by the run), and the
// ways on: restart, home, the knife shop, a rewarded-video button, share, the store page, the
// settings, the power-ups and the challenges.
#pragma once
#include <any>
#include <functional>

#include "framework/BaseDialog.h"
#include "platform/scene/Routine.h"
#include "progression/RewardedVideoButton.h"

namespace sw {

class GameOverDialogs : public BaseDialog {
public:
    // Authored.
    // The upper and the lower block.
    ObjRef stage;
    ObjRef bot;
    // The rewarded-video button, and its two faces: a video ready, or none (more apples in the shop).
    ObjRef randomBtn;
    ObjRef adsBtn;
    ObjRef getMoreBtn;
    ObjRef restartBtn;
    // Run time.
    // A share is under way.
    bool isProcessing = false;
    // Whether the app had the focus at its last change.
    bool isFocus = false;
    // The video button behind randomBtn: it shows the video and grants the apples.
    Ref<RewardedVideoButton> rewardedVideoButton;

    template <class F>
    static void fields(F& f) {
        BaseDialog::fields(f);
        f.add("stage", &GameOverDialogs::stage)
            .add("bot", &GameOverDialogs::bot)
            .add("randomBtn", &GameOverDialogs::randomBtn)
            .add("adsBtn", &GameOverDialogs::adsBtn)
            .add("getMoreBtn", &GameOverDialogs::getMoreBtn)
            .add("restartBtn", &GameOverDialogs::restartBtn)
            .add("rewardedVideoButton", &GameOverDialogs::rewardedVideoButton);
    }

    // Blocks slide in, buttons grow in; no completion step.
    void AnimationShow() override;
    // Switches the screen off at once.
    void OnHideDialog() override;
    virtual void OnRandomBtn();
    virtual void OnBackHome();

    void OnRestartBtn();
    void OnClickShowShop();
    void OnClickShare();
    void OnShowFacebook();
    void OnShowSetting();
    // The run's power-up and challenge buttons, reached from this screen.
    void OnClickShowPowerUp();
    void OnClickShowChallenge();
    Routine ShareScreenshot();

    // What the share puts on the clipboard, and the picture's file name in the data directory.
    static std::string ShareText(int score);
    static constexpr const char* kSharePicture = "share-score.png";

protected:
    // The ready-video check, once per scene.
    void onStart() override;
    // Follows the app's focus.
    void onUpdate() override;
};

}  // namespace sw
