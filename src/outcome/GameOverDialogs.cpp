/*
 * Runs the game-over screen's entrance, its buttons and the score share. Restart, home, shop,
 * power-up and challenge clicks are forwarded to GamePlayManager and do nothing without one, while
 * the settings and store buttons work without a run. Sharing is a routine that spans several
 * frames: isProcessing keeps a second one from starting, and isFocus, refreshed by onUpdate,
 * decides when it may end.
 */
#include "outcome/GameOverDialogs.h"

#include "framework/GUIManager.h"
#include "framework/Toast.h"
#include "gameplay/GamePlayManager.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"
#include "platform/store/DataDir.h"
#include "platform/ui/Actions.h"
#include "profile/CUtils.h"
#include "profile/GameManager.h"
#include "services/SoundManager.h"

namespace sw {

namespace {
void setShown(const ObjRef& o, bool on) {
    if (SceneObject* obj = o.get()) obj->setActive(on);
}
// Shrinks to nothing first, so the button stays hidden for the 0.2 s in which the blocks slide; it
// is full size at 0.35 s.
void growIn(const ObjRef& o) {
    SceneObject* obj = o.get();
    if (!obj) return;
    obj->setLocalScale({0, 0, 0});
    tween::scale(obj, {1, 1, 1}, 0.15f).setDelay(0.2f);
}
}  // namespace

std::string GameOverDialogs::ShareText(int score) { return "Can you beat my score? " + std::to_string(score); }

void GameOverDialogs::onStart() {
    GamePlayManager* g = GamePlayManager::instance.get();
    // Without a run no video counts as ready, so getMoreBtn is the face shown.
    const bool ready = g && g->IsAdAvailable();
    setShown(getMoreBtn, !ready);
    setShown(adsBtn, ready);
}

void GameOverDialogs::onUpdate() {
    if (device::hasFocus() != isFocus) isFocus = device::hasFocus();
}

void GameOverDialogs::AnimationShow() {
    if (SceneObject* s = stage.get()) {
        // Placed at its start point first, then moved: stage covers 500 units and bot 225 in the
        // same 0.2 s, so they arrive together.
        s->setLocalPosition({0, 900, 1});
        tween::moveLocalY(s, 400, 0.2f).setEase(Ease::OutSine);
    }
    if (SceneObject* b = bot.get()) {
        b->setLocalPosition({0, -700, 1});
        tween::moveLocalY(b, -475, 0.2f);
    }
    growIn(restartBtn);
    growIn(randomBtn);
}

void GameOverDialogs::OnHideDialog() { OnCompleteHide(); }

void GameOverDialogs::OnRandomBtn() {
    GamePlayManager* g = GamePlayManager::instance.get();
    if (!g) return;
    // Asked again at the click, because onStart chose the button's face once and a video may have
    // come or gone since.
    if (!g->IsAdAvailable()) {
        g->OpenShop();
        return;
    }
    // The video button paces the videos and grants the apples; a screen without one does nothing.
    if (RewardedVideoButton* button = rewardedVideoButton.get()) button->OnClick();
    else log::info("No rewarded-video button on the game-over screen");
}

void GameOverDialogs::OnRestartBtn() {
    if (GamePlayManager* g = GamePlayManager::instance.get()) g->RestartGame();
}

void GameOverDialogs::OnBackHome() {
    if (GamePlayManager* g = GamePlayManager::instance.get()) g->BackToHome();
}

void GameOverDialogs::OnClickShowShop() {
    if (GamePlayManager* g = GamePlayManager::instance.get()) g->OpenShop();
}

void GameOverDialogs::OnClickShowPowerUp() {
    if (GamePlayManager* g = GamePlayManager::instance.get()) g->OnClickShowPowerUp();
}

void GameOverDialogs::OnClickShowChallenge() {
    if (GamePlayManager* g = GamePlayManager::instance.get()) g->OnClickShowChallenge();
}

void GameOverDialogs::OnClickShare() {
    if (!isProcessing) startRoutine(ShareScreenshot());
}

void GameOverDialogs::OnShowFacebook() {
    SoundManager::PlayButtonClick();
    CUtils::OpenStore();
}

void GameOverDialogs::OnShowSetting() {
    SoundManager::PlayButtonClick();
    if (GUIManager* gui = GUIManager::Instance()) gui->ShowDialog<BaseDialog>("GUIs/Dialogs/Setting/SettingDialog");
}

Routine GameOverDialogs::ShareScreenshot() {
    isProcessing = true;
    // Lets the current frame finish, so the screenshot can hold a complete picture.
    co_await waitEndOfFrame();
    // The desktop has no share sheet: the text goes on the clipboard and the screen into a picture
    // in the data directory, and a toast says where both went.
    const std::string text = ShareText(GameManager::score());
    const bool copied = device::setClipboardText(text);
    std::string saved;
    // saved stays empty without a data directory or after a failed write, and the message then
    // leaves out the picture line; the clipboard result is reported either way.
    if (!dataDir().empty()) {
        const std::filesystem::path file = dataDir() / kSharePicture;
        if (render::writeScreenshot(file)) saved = file.string();
        else log::warning("Cannot save the share picture to " + file.string());
    }
    std::string message = copied ? "Copied: " + text : "Could not copy the score";
    message += saved.empty() ? "" : "\nPicture saved: " + saved;
    log::info(message);
    if (Toast* toast = Toast::instance.get()) toast->ShowMessage(message, 1.5f);
    co_await waitRealSeconds(1.0f);
    // While the app lacks the focus the share stays open, and further share clicks are ignored
    // until it returns.
    co_await waitUntil([this] { return isFocus; });
    isProcessing = false;
}

}  // namespace sw
