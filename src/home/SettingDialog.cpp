/*
 * Shows the saved switches and hands out one gift per social network. Each showing first hides the
 * marks of collected gifts, then rewires the switches. The mark itself is the gate for a gift: a
 * click pays only while it is active, and the saved key keeps it hidden at later showings.
 */
#include "home/SettingDialog.h"

#include "framework/GUIManager.h"
#include "home/GiftDialog.h"
#include "home/SettingSwitches.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Actions.h"
#include "services/SoundManager.h"

namespace sw {
namespace {
constexpr const char* kFB = "FB_Gift";
constexpr const char* kInsta = "Insta_Gift";
constexpr const char* kTwitter = "Twitter_Gift";
constexpr const char* kYoutube = "Youtube_Gift";

void click() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySingle(sound->btnSfx, 1.0f);
}
}  // namespace

void SettingDialog::ShowDialog(std::any data, std::function<void()> callback) {
    BaseDialog::ShowDialog(std::move(data), std::move(callback));
    FirstCheck();
    FirstShow();
}

void SettingDialog::FirstCheck() {
    const std::pair<const char*, ObjRef*> marks[] = {
        {kFB, &txtGiftFB}, {kInsta, &txtGiftInsta}, {kTwitter, &txtGiftTwitter}, {kYoutube, &txtGiftYoutube}};
    // Only ever hides: a mark that is already off is not switched on again here.
    for (const auto& [key, mark] : marks)
        if (!OnCheckCollectGift(key))
            if (SceneObject* m = mark->get()) m->setActive(false);
}

// The stored word answers "is the gift still available?", not "was it collected?", which is why
// "false" means collected.
bool SettingDialog::OnCheckCollectGift(const std::string& key) { return prefs().getString(key, "") != kCollected; }

void SettingDialog::FirstShow() {
    // Old listeners go before the switches are set, so showing the saved values cannot run one of
    // them, and repeated showings do not pile up listeners that would each react to a flip.
    for (ui::Toggle* t : {soundToggle.get(), vibrationToggle.get(), leftHandToggle.get()})
        if (t) t->onValueChanged.removeAll();
    updateUI();
    settings::listenToSwitches(soundToggle.get(), vibrationToggle.get());
}

void SettingDialog::updateUI() { settings::showSwitches(soundToggle.get(), vibrationToggle.get()); }

void SettingDialog::OnClickFB(SceneObject* txtGift) {
    click();
    OnClickBtnSocial(txtGift, kFB);
}

void SettingDialog::OnClickInstagram(SceneObject* txtGift) {
    click();
    OnClickBtnSocial(txtGift, kInsta);
}

void SettingDialog::OnClickTwitter(SceneObject* txtGift) {
    click();
    OnClickBtnSocial(txtGift, kTwitter);
}

void SettingDialog::OnClickYoutube(SceneObject* txtGift) {
    click();
    OnClickBtnSocial(txtGift, kYoutube);
}

void SettingDialog::OnClickBtnSocial(SceneObject* txtGift, const std::string& key) {
    // A hidden mark means the gift was taken, so a further press gives only the click sound.
    if (!txtGift || !txtGift->activeSelf()) return;
    if (GUIManager* gui = GUIManager::Instance()) gui->ShowDialog<GiftDialog>(GiftDialog::kPath, kSocialGift);
    // Hiding the mark blocks a second gift during this showing; the key saved next does so for
    // later ones.
    txtGift->setActive(false);
    prefs().setString(key, kCollected);
}

}  // namespace sw
