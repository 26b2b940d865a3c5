/*
 * Credits a gift of apples and plays its short show. ShowDialog unpacks the amount, puts the
 * particle burst under the panel and hands over to GiftShow, which adds the apples and starts the
 * timer that ends in OnHideDialog. giftPart carries the burst across that wait so the hiding can
 * destroy it.
 */
#include "home/GiftDialog.h"

#include <string>

#include "framework/Timer.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"
#include "profile/GameManager.h"
#include "services/SoundManager.h"

namespace sw {

void GiftDialog::ShowDialog(std::any data, std::function<void()> callback) {
    BaseDialog::ShowDialog(data, std::move(callback));
    // The pointer form of any_cast gives null instead of throwing and matches the exact type only:
    // a long or an unsigned counts as no number and grants 0.
    const int* count = std::any_cast<int>(&data);
    if (!count) log::error("GiftDialog: the data is not a number of apples; nothing is granted");
    int gift = count ? *count : 0;
    if (SceneObject* body = panel.get(); body && giftParticle) {
        SceneObject* burst = giftParticle.instantiate(body);
        if (burst) {
            burst->setLocalPosition({0, 0, 0});
            burst->setLocalRotation(0);
            giftPart = burst->ref();
        }
    }
    GiftShow(gift);
}

void GiftDialog::AnimationShow() {
    SceneObject* label = txt ? txt->gameObject() : nullptr;
    if (!label) return;
    label->setLocalScale({0, 0, 0});
    tween::scale(label, {1, 1, 1}, transitionTime);
}

void GiftDialog::GiftShow(int gift) {
    if (ui::Label* label = txt.get()) label->setText("+" + std::to_string(gift));
    GameManager::setApple(addSaturated(GameManager::Apple(), gift));
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySingle(giftSfx, 1.0f);
    // The wait belongs to this dialog: it is dropped if the dialog goes first.
    Timer::Schedule(this, kShowTime, [this] { OnHideDialog(); });
}

void GiftDialog::OnHideDialog() {
    if (SceneObject* burst = giftPart.get()) world().destroy(burst);
    giftPart = {};
    OnCompleteHide();
}

}  // namespace sw
