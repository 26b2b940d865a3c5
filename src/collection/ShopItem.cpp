/*
 * Ties one tile to a catalogue entry by page and position, paints its locked or unlocked look and
 * handles taps on it. setup has to come first, because until then config finds no entry and a tap
 * does nothing. Painting reads the unlocked flag through config each time, so a change in the
 * catalogue shows at the next UpdateUIColor. The framed tile is shared through
 * KnifeShop::selectedItem, while the equipped knife is written to ShopConfig and saved, after
 * which the shop refreshes itself.
 */
#include "collection/ShopItem.h"

#include "collection/KnifeShop.h"
#include "collection/ShopConfig.h"
#include "platform/scene/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Mask.h"
#include "services/SoundManager.h"

namespace sw {
namespace {
// Without a sound manager the clip is skipped, so the tile also works in a scene that has none.
void play(const ClipRef& clip) {
    if (SoundManager* s = SoundManager::instance.get()) s->PlaySingle(clip, 1.0f);
}
}  // namespace

void ShopItem::fields(Fields<ShopItem>& f) {
    f.add("bgImage", &ShopItem::bgImage)
        .add("knifeImage", &ShopItem::knifeImage)
        .add("selectIamge", &ShopItem::selectIamge)
        .add("unlockKnifeBGColor", &ShopItem::unlockKnifeBGColor)
        .add("lockKnifeBGColor", &ShopItem::lockKnifeBGColor)
        .add("unlockKnifeColor", &ShopItem::unlockKnifeColor)
        .add("lockKnifeColor", &ShopItem::lockKnifeColor)
        .add("unlockKnifesfx", &ShopItem::unlockKnifesfx)
        .add("lockKnifesfx", &ShopItem::lockKnifesfx)
        .add("confirmKnifeSfx", &ShopItem::confirmKnifeSfx);
}

ShopItemConfig* ShopItem::config() const { return page_ < 0 ? nullptr : ShopConfig::Instance().item(page_, knife_); }

void ShopItem::setup(int iShop, int iKnife, KnifeShop* shop) {
    shopRef = shop;
    page_ = iShop;
    knife_ = iKnife;
    const ShopItemConfig* c = config();
    // A position with no entry clears the reference, so a tile that is set up again does not keep
    // its former knife.
    knifeRef = c ? c->knife : TemplateRef<Knife>{};
    // The picture is the sprite of the template's "gun" object.
    if (ui::Image* img = knifeImage.get()) {
        img->sprite = ShopConfig::PictureOf(knifeRef);
        fitPicture(*img);
    }
    UpdateUIColor();
}

void ShopItem::fitPicture(ui::Image& image) {
    ui::RectTransform* r = ui::rectOf(image.gameObject());
    const Vec2 n = image.nativeSize();
    // A zero height would divide by zero below, and a zero width would collapse the picture.
    if (!r || n.x <= 0 || n.y <= 0) return;
    // Only the width changes: a 300 by 100 sprite in a rect 50 high becomes 150 wide.
    r->setSizeWithCurrentAnchors(0, r->height() * n.x / n.y);
}

void ShopItem::UpdateUIColor() {
    const bool u = KnifeUnlock();
    // Only a step from 0 to unlocked pops. A fresh tile holds -1, so knives already unlocked when
    // the screen is built appear without the animation.
    if (shownUnlocked_ == 0 && u) {
        // Unlocked before the player's eyes: the picture pops out of the silhouette.
        if (SceneObject* pic = knifeImage ? knifeImage->gameObject() : nullptr) {
            // Stops a scale tween still running, which would otherwise fight with the new one over
            // the same scale.
            tween::cancelAll(pic);
            pic->setLocalScale({1.6f, 1.6f, 1});
            tween::scale(pic, {1, 1, 1}, 0.45f).setEase(Ease::OutBounce);
        }
    }
    shownUnlocked_ = u ? 1 : 0;
    if (ui::Image* bg = bgImage.get()) bg->color = u ? unlockKnifeBGColor : lockKnifeBGColor;
    ui::Image* img = knifeImage.get();
    if (!img) return;
    // Mask and overlay go together: both on while locked, both off once unlocked, leaving the
    // plain picture.
    if (ui::Mask* mask = img->getComponent<ui::Mask>()) mask->setEnabled(!u);
    if (SceneObject* overlay = img->gameObject()->child(0)) {
        if (ui::Image* o = overlay->getComponent<ui::Image>()) o->color = u ? unlockKnifeColor : lockKnifeColor;
        overlay->setActive(!u);
    }
}

bool ShopItem::KnifeUnlock() const {
    const ShopItemConfig* c = config();
    return c && c->unLock;
}

void ShopItem::setKnifeUnlock(bool value) {
    ShopItemConfig* c = config();
    if (!c) return;
    c->unLock = value;
    if (value) ShopConfig::SaveShop();
}

bool ShopItem::selected() const {
    const SceneObject* frame = selectIamge.get();
    return frame && frame->activeSelf();
}

void ShopItem::setSelected(bool value) {
    if (value) {
        // The old frame goes off before this tile registers itself. The nested call passes false
        // and so ends there, and if the previous tile is this one, its frame comes back on at the
        // end.
        if (ShopItem* previous = KnifeShop::selectedItem.get()) previous->setSelected(false);
        KnifeShop::selectedItem = this;
    }
    if (SceneObject* frame = selectIamge.get()) frame->setActive(value);
}

void ShopItem::OnClick() {
    KnifeShop* shop = shopRef.get();
    const ShopItemConfig* c = config();
    if (!shop || !c) return;
    shop->iIndexSelected = c->index;
    const bool unlocked = c->unLock;
    // Has to be tested before the tile is framed below; otherwise the first tap on an unlocked
    // knife would frame it and close the screen at once.
    if (unlocked && selected()) {
        if (SceneObject* root = shop->shopUIParent.get()) root->setActive(false);
        play(confirmKnifeSfx);
    }
    if (!selected()) {
        setSelected(true);
        if (!unlocked) play(lockKnifesfx);
    }
    // A locked knife gets only the frame and the preview; the equipped knife and the save stay as
    // they were.
    if (unlocked) {
        play(unlockKnifesfx);
        // Equip this tile's own knife, also when a glide has already made another page the one in view.
        ShopConfig& cfg = ShopConfig::Instance();
        cfg.shopSelected = page_;
        cfg.indexSelected = c->index;
        ShopConfig::SaveShop();
    }
    shop->UpdateUI();
}

}  // namespace sw
