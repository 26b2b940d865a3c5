/*
 * Fills the dialog with the knife that was won and holds the caller's callback until a button
 * dismisses it. Both buttons run the callback and then close through the base; picking equips the
 * knife first.
 */
#include "collection/UnlockKnifeDialog.h"

#include "collection/KnifeShop.h"
#include "collection/ShopItem.h"
#include "platform/core/Log.h"
#include "platform/ui/Actions.h"

namespace sw {

void UnlockKnifeDialog::ShowDialog(std::any data, std::function<void()> callback) {
    if (const UnlockKnifeType* type = std::any_cast<UnlockKnifeType>(&data)) unlockType = *type;
    else log::error("UnlockKnifeDialog: shown without an UnlockKnifeType");
    KnifeShop* shop = KnifeShop::intance.get();
    SpriteRef picture = shop ? shop->GetSpriteKnife(unlockType.shopType, unlockType.bossName) : SpriteRef{};
    if (ui::Image* img = knifeImage.get()) {
        img->sprite = picture;
        ShopItem::fitPicture(*img);
    }
    // Leaves before the base call, so the dialog is not activated and the new callback is dropped.
    if (!picture) return;
    if (ui::Label* l = bossText.get()) l->setText(unlockType.bossName);
    // The base callback would run when the show animation ends; this one runs on dismissal.
    BaseDialog::ShowDialog(std::move(data), nullptr);
    CallBack = std::move(callback);
}

void UnlockKnifeDialog::runCallBack() {
    // Emptied before the call, so a callback that shows this dialog again does not have its new
    // one wiped.
    auto cb = std::move(CallBack);
    CallBack = nullptr;
    if (cb) cb();
}

void UnlockKnifeDialog::OnClickPick() {
    if (KnifeShop* shop = KnifeShop::intance.get()) shop->SelectBossKnife(unlockType.shopType, unlockType.bossName);
    runCallBack();
    BaseDialog::OnClickClose();
}

void UnlockKnifeDialog::OnClickClose() {
    runCallBack();
    BaseDialog::OnClickClose();
}

}  // namespace sw
