/*
 * Runs the screen between a beaten boss and the rest of the run. ShowDialog starts the animation
 * and hands the XP bar a callback; the bar's report reaches ShowPower, which either finishes or
 * upgrades a power-up and leaves the screen waiting for OnClickOk. Both ways end in Finish, where
 * finished_ lets ShowEnd through once per show, while show_ tells reports of an older show from
 * the present one.
 */
#include "outcome/BossDefeatedDialog.h"

#include <string>

#include "framework/GUIManager.h"
#include "gameplay/GamePlayManager.h"
#include "outcome/BossDefeatedKnifeDialog.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"
#include "platform/ui/Actions.h"
#include "progression/PowerUpConfigs.h"
#include "services/SoundManager.h"

namespace sw {

void BossDefeatedDialog::onStart() {
    if (SkeletonAnimation* player = skeletonDefeated.get()) {
        Ref<SkeletonAnimation> anim(player);
        // Added once here rather than per show, since handlers would pile up; RunAnimation
        // switches the object on again.
        player->addCompleteHandler([anim] {
            if (SkeletonAnimation* a = anim.get()) a->gameObject()->setActive(false);
        });
    }
}

void BossDefeatedDialog::ShowDialog(std::any data, std::function<void()> callback) {
    BaseDialog::ShowDialog(data, std::move(callback));
    RunAnimation();
    // Reports meant for an earlier show, or arriving after OK, find another show number.
    const int show = ++show_;
    // show_ changes only with a new show, so within one show it is this flag that turns away a
    // report arriving after OK.
    finished_ = false;
    Ref<BossDefeatedDialog> self(this);
    showPowerUp = [self, show](bool upLevel) {
        BossDefeatedDialog* d = self.get();
        if (d && d->show_ == show && !d->finished_) d->ShowPower(upLevel);
    };
    if (PowerUpReview* review = upReview.get()) review->gameObject()->setActive(false);

    const int* multiplier = std::any_cast<int>(&data);
    SkeletonAnimation* effect = skeletonExp.get();
    // An int of 2 turns the effect on; 1, another number or data of another type turns it off, so
    // nothing lingers from an earlier double award.
    if (multiplier && *multiplier == 2) {
        log::info("DOUBLE XP");
        if (effect) {
            effect->gameObject()->setActive(true);
            effect->initialize();
        }
        if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySingle(doubleXpClip, 1.0f);
    } else if (effect) {
        effect->gameObject()->setActive(false);
    }
    const PowerUpConfigs& track = PowerUpConfigs::Instance();
    log::info("Boss defeated: level " + std::to_string(track.level + 1) + ", XP " + std::to_string(track.expOld) +
              " -> " + std::to_string(track.expCurrent) + " of " + std::to_string(track.expTotal));
    if (XpBarDialog* bar = barDialog.get()) {
        bar->ShowDialog({}, showPowerUp);
    } else {
        log::warning("BossDefeatedDialog \"" + gameObject()->name + "\" has no XP bar; the run goes on at once");
        Finish();
    }
}

void BossDefeatedDialog::AnimationShow() {
    XpBarDialog* bar = barDialog.get();
    SceneObject* body = bar ? bar->panel.get() : nullptr;
    if (!body) return;
    // Drops a tween left from an earlier show, which could otherwise keep changing the scale
    // alongside the new one.
    tween::cancelAll(body);
    body->setLocalScale({0, 0, 0});
    tween::scale(body, {1, 1, 1}, 0.15f).setDelay(0.1f);
}

void BossDefeatedDialog::RunAnimation() {
    if (SkeletonAnimation* player = skeletonDefeated.get()) {
        player->gameObject()->setActive(true);
        player->initialize();
    }
    if (isUnlockKnife)
        if (GUIManager* gui = GUIManager::Instance()) gui->ShowDialog<BossDefeatedKnifeDialog>(kKnifeDialog);
}

void BossDefeatedDialog::ShowPower(bool upLevel) {
    if (!upLevel) {
        Finish();
        return;
    }
    // Upgrades before looking for the review, so the level-up counts even without one; a null
    // result opens the review with empty data.
    PowerUpConfig* improved = PowerUpConfigs::Instance().UpgradeLevel();
    if (PowerUpReview* review = upReview.get()) {
        if (improved)
            review->ShowDialog(*improved, nullptr);
        else
            review->ShowDialog({}, nullptr);
    }
}

void BossDefeatedDialog::OnClickOk() {
    if (finished_) return;
    SoundManager::PlayButtonClick();
    // Leaving before the bar has reported: the level-up that the award reached (its power-up
    // already improved) is closed now, so the next award cannot improve it a second time.
    PowerUpConfigs& track = PowerUpConfigs::Instance();
    while (!track.configs.empty() && track.expTotal > 0 && track.expCurrent >= track.expTotal) track.UpgradeLevel();
    Finish();
}

void BossDefeatedDialog::Finish() {
    if (finished_) return;
    // Set before hiding and ShowEnd, so a call that comes back here during either returns at the
    // check above.
    finished_ = true;
    OnHideDialog();
    if (GamePlayManager* run = GamePlayManager::instance.get()) run->ShowEnd();
}

void BossDefeatedDialog::OnHideDialog() { OnCompleteHide(); }

}  // namespace sw
