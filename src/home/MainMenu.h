// The home screen: best stage and score, the selected knife, play, the collection, challenges,
// settings, the store page, and the gift button with its countdown.
#pragma once
#include <string>

#include "platform/core/Signal.h"
#include "progression/ChallengeDialog.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "profile/GameManager.h"

namespace sw {

class MainMenu : public Component {
public:
    // The live home screen, or none outside the home scene.
    static Ref<MainMenu> intance;

    // Authored.
    // Claims the gift; pressable only while the gift is due.
    Ref<ui::Button> giftButton;
    // "READY!" or the time left.
    Ref<ui::Label> giftLable;
    // Fades the label for the blink of a due gift.
    Ref<ui::CanvasGroup> giftLableCanvasGroup;
    // The selected knife's picture.
    Ref<ui::Image> selectedKnifeImage;
    // The challenge list placed in the home screen, opened directly.
    Ref<ChallengeDialog> challengeDialog;
    Ref<ui::Label> stageText;
    Ref<ui::Label> scoreText;
    // Minutes between two gifts.
    int timeForNextGift = 300;
    // The base gift is drawn from minGiftApple (included) to maxGiftApple (excluded).
    int minGiftApple = 100;
    int maxGiftApple = 201;

    template <class F>
    static void fields(F& f) {
        f.add("giftButton", &MainMenu::giftButton)
            .add("giftLable", &MainMenu::giftLable)
            .add("giftLableCanvasGroup", &MainMenu::giftLableCanvasGroup)
            .add("selectedKnifeImage", &MainMenu::selectedKnifeImage)
            .add("challengeDialog", &MainMenu::challengeDialog)
            .add("stageText", &MainMenu::stageText)
            .add("scoreText", &MainMenu::scoreText)
            .add("timeForNextGift", &MainMenu::timeForNextGift)
            .add("minGiftApple", &MainMenu::minGiftApple)
            .add("maxGiftApple", &MainMenu::maxGiftApple);
    }

    // Button handlers.
    // Button sound, then the play scene behind the fader.
    void OnPlayClick();
    // Button sound, then the store page of the game.
    void RateGame();
    // Draws the gift, restarts the timer, and opens the gift dialog with the apples.
    void OnGiftClick();
    void OpenShopUI();
    void OpenChallengeDialog();
    void OpenSettingUI();
    // The scene's power-up button (BaseScene.OnClickShowPowerUp), for the menu's own tile.
    void OpenPowerUpDialog();
    // Asks first; on yes, deletes every saved key and shows the home screen afresh.
    void ClearPlayPref();

    // The gift button: pressable and "READY!" blinking while the gift is due, otherwise not
    // pressable and the time left. Runs every second while the screen lives.
    void updateGiftStatus();
    // Shows the selected knife's picture from the catalogue (the collection screen also sends it
    // after every refresh).
    void ShowSelectedKnife();

    // The time left as hh:mm:ss, each part at least two digits; hours 0-23 (whole days dropped).
    static std::string FormatTimeLeft(GameManager::TimeSpan left);
    // The apples of a gift: base raised by the gift-apple power-up's percentage, truncated.
    static int GiftCount(int base, int bonusPercent);

    static constexpr const char* kReady = "READY!";
    // Seconds between refreshes of the gift button, and of each half of the blink.
    static constexpr float kRefresh = 1.0f;
    static constexpr float kBlinkHalf = 0.4f;

protected:
    void onCreate() override;
    void onStart() override;

private:
    Routine RefreshGift();
    Signal<SpriteRef>::Connection pictureConnection_;
};

}  // namespace sw
