// The settings dialog of the home and game-over screens: sound, vibration and the left-hand
// switch, and one gift of 50 apples per social network.
#pragma once
#include <any>
#include <functional>
#include <string>

#include "framework/BaseDialog.h"
#include "platform/ui/Toggle.h"

namespace sw {

class SettingDialog : public BaseDialog {
public:
    static constexpr const char* kPath = "GUIs/Dialogs/Setting/SettingDialog";
    // Apples of each social gift.
    static constexpr int kSocialGift = 50;
    // Stored under a network's key once its gift has been collected.
    static constexpr const char* kCollected = "false";

    // Authored.
    Ref<ui::Toggle> soundToggle;
    Ref<ui::Toggle> vibrationToggle;
    // Can be flipped; nothing reads or saves it.
    Ref<ui::Toggle> leftHandToggle;
    // The "+50" marks beside the social buttons, shown while that network's gift is available.
    ObjRef txtGiftFB;
    ObjRef txtGiftInsta;
    ObjRef txtGiftTwitter;
    ObjRef txtGiftYoutube;

    template <class F>
    static void fields(F& f) {
        BaseDialog::fields(f);
        f.add("soundToggle", &SettingDialog::soundToggle)
            .add("vibrationToggle", &SettingDialog::vibrationToggle)
            .add("leftHandToggle", &SettingDialog::leftHandToggle)
            .add("txtGiftFB", &SettingDialog::txtGiftFB)
            .add("txtGiftInsta", &SettingDialog::txtGiftInsta)
            .add("txtGiftTwitter", &SettingDialog::txtGiftTwitter)
            .add("txtGiftYoutube", &SettingDialog::txtGiftYoutube);
    }

    // Neither argument is used. Shows at once (no grow animation), hides the marks of the gifts
    // already collected and wires the switches afresh.
    void ShowDialog(std::any data, std::function<void()> callback) override;
    void AnimationShow() override {}
    // Hides the mark of every network whose gift was collected.
    void FirstCheck();
    // On every showing: the switches show the saved settings, then get their one listener each.
    void FirstShow();
    void updateUI();
    // True unless the store holds exactly "false" under `key`.
    static bool OnCheckCollectGift(const std::string& key);

    // The social buttons: the click, then the network's gift (authored buttons call the forms
    // without an argument, which pass that network's own mark).
    void OnClickFB(SceneObject* txtGift);
    void OnClickInstagram(SceneObject* txtGift);
    void OnClickTwitter(SceneObject* txtGift);
    void OnClickYoutube(SceneObject* txtGift);
    void OnClickFB() { OnClickFB(txtGiftFB.get()); }
    void OnClickInstagram() { OnClickInstagram(txtGiftInsta.get()); }
    void OnClickTwitter() { OnClickTwitter(txtGiftTwitter.get()); }
    void OnClickYoutube() { OnClickYoutube(txtGiftYoutube.get()); }
    // While the mark shows: 50 apples through the gift dialog, the mark hidden, the key saved.
    void OnClickBtnSocial(SceneObject* txtGift, const std::string& key);

    // Switches off at once, without the shrink.
    void OnHideDialog() override { OnCompleteHide(); }
};

}  // namespace sw
