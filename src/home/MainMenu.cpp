/*
 * Runs the home screen: it fills in the labels and the knife picture once at the start, then a
 * routine refreshes the gift button every second. Button handlers mostly hand over to dialogs, the
 * knife shop or the scene loader, and check that the receiver exists first. Claiming a gift moves
 * the next gift time, which the refresh reads back from GameManager to choose between blinking and
 * counting down. Callbacks that can outlast the screen hold a Ref and look it up again when they
 * run.
 */
#include "home/MainMenu.h"

#include <chrono>
#include <cstdio>

#include "collection/KnifeShop.h"
#include "collection/ShopConfig.h"
#include "collection/ShopItem.h"
#include "framework/BaseScene.h"
#include "framework/GeneralFunction.h"
#include "framework/GUIManager.h"
#include "home/GiftDialog.h"
#include "home/SettingDialog.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Actions.h"
#include "profile/CUtils.h"
#include "progression/ChallengeConfigs.h"
#include "progression/PowerUpConfigs.h"
#include "services/SoundManager.h"

namespace sw {
namespace {
// Fades the group's opacity to `to` over `time`, linear.
TweenHandle fade(ui::CanvasGroup* group, float to, float time) {
    // The tween may still be running when the group is destroyed, so each update looks the group
    // up again instead of keeping the raw pointer.
    Ref<ui::CanvasGroup> g(group);
    return tween::value(group->gameObject(), group->alpha(), to, time).setOnUpdate([g](float a) {
        if (ui::CanvasGroup* live = g.get()) live->setAlpha(a);
    });
}
}  // namespace

Ref<MainMenu> MainMenu::intance;

void MainMenu::onCreate() {
    intance = this;
    // Connected here, before onStart asks the shop to refresh, so the picture sent by that refresh
    // is received. An empty picture is ignored and the current one stays.
    pictureConnection_ = KnifeShop::onEquippedPicture.connect([self = Ref<MainMenu>(this)](const SpriteRef& picture) {
        if (MainMenu* menu = self.get())
            if (ui::Image* image = menu->selectedKnifeImage.get(); image && picture) image->sprite = picture;
    });
}

void MainMenu::onStart() {
    startRoutine(RefreshGift());
    // Sets the picture from the catalogue first, so it is right even in a scene without a
    // KnifeShop to publish it.
    ShowSelectedKnife();
    // The collection screen publishes the equipped knife (and its picture, above).
    if (KnifeShop* shop = KnifeShop::intance.get()) shop->UpdateUI();
    if (ui::Label* l = stageText.get()) l->setText("STAGE " + std::to_string(GameManager::HighStage()));
    if (ui::Label* l = scoreText.get()) l->setText("SCORE " + std::to_string(GameManager::HighScore()));
}

Routine MainMenu::RefreshGift() {
    // The loop has no exit of its own. The first pass runs before any wait, so the button does not
    // start out with its authored state for a second.
    while (true) {
        updateGiftStatus();
        co_await waitSeconds(kRefresh);
    }
}

void MainMenu::updateGiftStatus() {
    ui::Button* button = giftButton.get();
    ui::Label* label = giftLable.get();
    if (GameManager::GiftAvalible()) {
        if (button) button->setInteractable(true);
        if (ui::CanvasGroup* group = giftLableCanvasGroup.get()) {
            Ref<ui::CanvasGroup> g(group);
            // Fades out, then back in from the completion callback. The two halves take 0.4 + 0.4
            // = 0.8 s, which fits inside the 1 s refresh, so one blink ends before the next
            // begins; keep it so when changing either constant.
            fade(group, 0.0f, kBlinkHalf).setOnComplete([g] {
                if (ui::CanvasGroup* live = g.get()) fade(live, 1.0f, kBlinkHalf);
            });
        }
        if (label) label->setText(kReady);
    } else {
        if (button) button->setInteractable(false);
        if (label) label->setText(FormatTimeLeft(GameManager::RemendingTimeSpanForGift()));
    }
}

std::string MainMenu::FormatTimeLeft(GameManager::TimeSpan left) {
    long long seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
    char text[32];
    // Parts of a second are already cut off. For example, 300 minutes are 18000 s and give
    // "05:00:00", and 3725 s give "01:02:05".
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    return text;
}

// Multiplies before dividing, so small percentages are not lost to integer division: 150 apples
// with 25 percent give 3750 / 100 = 37, plus 150 = 187.
int MainMenu::GiftCount(int base, int bonusPercent) { return base * bonusPercent / 100 + base; }

void MainMenu::OnGiftClick() {
    SoundManager::PlayButtonClick();
    int base = rnd::range(minGiftApple, maxGiftApple);
    int bonus = PowerUpConfigs::Instance().GetValuePowerUp(PowerUpType::GIFT_APPLE);
    // Counted from the moment of the click, not from when the last gift fell due, so waiting
    // longer does not save up gifts.
    GameManager::setNextGiftTime(GameManager::Now() + std::chrono::minutes(timeForNextGift));
    if (GUIManager* gui = GUIManager::Instance()) gui->ShowDialog<GiftDialog>(GiftDialog::kPath, GiftCount(base, bonus));
    // Shows the new countdown at once; otherwise the button would keep its old state until the
    // next refresh, up to a second later.
    updateGiftStatus();
}

void MainMenu::OnPlayClick() {
    SoundManager::PlayButtonClick();
    if (GeneralFunction* general = GeneralFunction::intance.get()) {
        general->LoadSceneWithLoadingScreen("GameScene");
        // Without this return the scene would be loaded a second time by the direct path below.
        return;
    }
    // Started straight into the home scene without its persistent object: load without the fader.
    log::warning("MainMenu: no GeneralFunction; loading \"GameScene\" directly");
    scenes::load("GameScene");
}

void MainMenu::RateGame() {
    SoundManager::PlayButtonClick();
    CUtils::OpenStore();
}

void MainMenu::OpenShopUI() {
    SoundManager::PlayButtonClick();
    KnifeShop* shop = KnifeShop::intance.get();
    if (!shop) {
        log::warning("MainMenu: this scene has no knife collection screen");
        return;
    }
    if (SceneObject* root = shop->shopUIParent.get()) root->setActive(true);
    // Loaded before the selection is read, so the index below comes from the loaded catalogue.
    ShopConfig::LoadShop();
    const int index = ShopConfig::Instance().indexSelected;
    // The index comes from the saved selection and may have no slot on this screen, so it is
    // checked at both ends; the cast to size_t is sound only after the test for negatives. An item
    // already selected is not selected again.
    if (index >= 0 && size_t(index) < shop->shopItems.size())
        if (ShopItem* item = shop->shopItems[size_t(index)].get(); item && !item->selected()) item->setSelected(true);
    shop->UpdateUI();
}

void MainMenu::OpenChallengeDialog() {
    SoundManager::PlayButtonClick();
    if (ChallengeDialog* dialog = challengeDialog.get()) dialog->ShowDialog({}, {});
    else log::warning("MainMenu: no challenge list placed in the home screen");
}

void MainMenu::OpenSettingUI() {
    SoundManager::PlayButtonClick();
    if (GUIManager* gui = GUIManager::Instance()) gui->ShowDialog<SettingDialog>(SettingDialog::kPath);
}

void MainMenu::OpenPowerUpDialog() {
    // Plays no click itself, unlike the other handlers, and does nothing when there is no manager
    // or current scene.
    GUIManager* gui = GUIManager::Instance();
    if (BaseScene* scene = gui ? gui->CurrentScene() : nullptr) scene->OnClickShowPowerUp();
}

void MainMenu::ClearPlayPref() {
    SoundManager::PlayButtonClick();
    GUIManager* gui = GUIManager::Instance();
    if (!gui) return;
    // Every apple, knife, best result and gift goes: the player confirms first.
    gui->ShowMessageBox("RESET", "Delete all progress: apples, knives, best results and gifts?", MESSAGETYPE::YES_NO, [] {
        // The wipe comes before the unloading, so a catalogue loaded again from here on cannot
        // pick up the old progress. The apple display is updated after both, and the scene reload
        // then rebuilds the rest of the screen.
        prefs().deleteAll();
        // The catalogues hold the wiped documents in memory; they read the store afresh.
        ShopConfig::Unload();
        PowerUpConfigs::Unload();
        ChallengeConfigs::Unload();
        GeneralFunction::ShowApples(GameManager::Apple());
        log::info("all saved progress deleted");
        CUtils::LoadScene("HomeScene", true);
    });
}

void MainMenu::ShowSelectedKnife() {
    ui::Image* image = selectedKnifeImage.get();
    if (!image) return;
    ShopConfig& shop = ShopConfig::Instance();
    const ShopItemConfig* item = shop.item(shop.shopSelected, shop.indexSelected);
    // A catalogue without that knife keeps the authored picture.
    if (SpriteRef picture = item ? ShopConfig::PictureOf(item->knife) : SpriteRef{}) image->sprite = picture;
}

}  // namespace sw
