/*
 * Presents the continue offer and passes the player's choice to the run. ShowDialog picks the
 * picture for a free or a video continue, AnimationShow scales the parts in, and the two click
 * handlers call GamePlayManager, which does the actual continuing or declining.
 */
#include "outcome/AdsShowDialog.h"

#include "gameplay/GamePlayManager.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"
#include "platform/ui/Actions.h"
#include "services/SoundManager.h"

namespace sw {

namespace {
void growIn(SceneObject* o, float seconds, float delay) {
    if (!o) return;
    o->setLocalScale({0, 0, 0});
    tween::scale(o, {1, 1, 1}, seconds).setDelay(delay);
}
}  // namespace

void AdsShowDialog::ShowDialog(std::any data, std::function<void()> callback) {
    const bool* free = std::any_cast<bool>(&data);
    if (!free && data.has_value()) log::warning("AdsShowDialog was shown with data that is not a bool: a video offer");
    BaseDialog::ShowDialog(std::move(data), std::move(callback));
    noAds = free && *free;
    if (ui::Image* img = continueImage.get()) img->sprite = noAds ? continueNoAds : continueAds;
}

void AdsShowDialog::AnimationShow() {
    growIn(top.get(), 0.2f, 0);
    growIn(bot.get(), 0.2f, 0);
    // The buttons wait until the blocks have finished growing: 0.2 s of delay plus 0.15 s of
    // growth ends at 0.35 s.
    growIn(continueImage ? continueImage->gameObject() : nullptr, 0.15f, 0.2f);
    growIn(noThankBtn.get(), 0.15f, 0.2f);
}

void AdsShowDialog::OnHideDialog() { OnCompleteHide(); }

void AdsShowDialog::OnClickContinue() {
    OnHideDialog();
    if (GamePlayManager* g = GamePlayManager::instance.get()) {
        if (noAds) g->Continue();
        else g->OnShowAds();
    }
    if (SoundManager* s = SoundManager::instance.get()) s->StopTimerSound();
}

void AdsShowDialog::OnClickNoThank() {
    if (GamePlayManager* g = GamePlayManager::instance.get()) g->CancleAdsShow();
}

}  // namespace sw
