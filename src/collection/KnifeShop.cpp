/*
 * Runs the collection screen: it builds a tile for each knife of each page, previews one, and
 * unlocks knives for apples, watched videos, or by name. Two positions are kept apart: the one in
 * view (iShopSelected, iIndexSelected) and the equipped one in ShopConfig, which is saved.
 * SetupShop must run first, since it sets the pointers into the catalogue and fills the tile lists
 * that the other methods read. Most changes then end in UpdateUI, which redraws the preview,
 * counter and prices and announces the equipped picture.
 */
#include "collection/KnifeShop.h"

#include <algorithm>

#include "collection/ShopConfig.h"
#include "framework/Toast.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Actions.h"
#include "profile/GameManager.h"
#include "services/SoundManager.h"

namespace sw {
namespace {

const char* const kNotEnoughApples = "Opps! Don't have enough apples";
const char* const kAlreadyUnlocked = "It's already unlocked!";
const char* const kPageComplete = "Every knife of this page is unlocked!";

// This helper and those below do nothing when their target is absent, so a scene may leave out the
// toast, the sound or parts of the screen.
void toast(const std::string& text) {
    if (Toast* t = Toast::instance.get()) t->ShowMessage(text, 1.5f);
}
void play(const ClipRef& clip) {
    if (SoundManager* s = SoundManager::instance.get()) s->PlaySingle(clip, 1.0f);
}
void setShown(const ObjRef& obj, bool on) {
    if (SceneObject* o = obj.get()) o->setActive(on);
}
void setFirstLabel(const Ref<ui::Button>& button, int value) {
    if (ui::Button* b = button.get())
        if (ui::Label* l = b->gameObject()->getComponentInChildren<ui::Label>(true)) l->setText(std::to_string(value));
}
void setInteractable(const Ref<ui::Button>& button, bool on) {
    if (ui::Button* b = button.get()) b->setInteractable(on);
}

}  // namespace

Ref<KnifeShop> KnifeShop::intance;
Ref<ShopItem> KnifeShop::selectedItem;
Signal<SpriteRef> KnifeShop::onEquippedPicture;

// The strings are the keys under which authored data sets these members, so a changed key no
// longer matches documents written with the old one.
void KnifeShop::fields(Fields<KnifeShop>& f) {
    f.add("shopUIParent", &KnifeShop::shopUIParent)
        .add("shopKnifeTemplate", &KnifeShop::shopKnifeTemplate)
        .add("shopPageContent", &KnifeShop::shopPageContent)
        .add("unlockKnifeCounterLbl", &KnifeShop::unlockKnifeCounterLbl)
        .add("unlockNowBtn", &KnifeShop::unlockNowBtn)
        .add("unlockRandomBtn", &KnifeShop::unlockRandomBtn)
        .add("selectedKnifeImageUnlock", &KnifeShop::selectedKnifeImageUnlock)
        .add("selectedKnifeImageLock", &KnifeShop::selectedKnifeImageLock)
        .add("knifeBackeffect1", &KnifeShop::knifeBackeffect1)
        .add("knifeBackeffect2", &KnifeShop::knifeBackeffect2)
        .add("UnlockPrice", &KnifeShop::UnlockPrice)
        .add("UnlockRandomPrice", &KnifeShop::UnlockRandomPrice)
        .add("onUnlocksfx", &KnifeShop::onUnlocksfx)
        .add("RandomUnlockSfx", &KnifeShop::RandomUnlockSfx)
        .add("contents", &KnifeShop::contents)
        .add("titleImage", &KnifeShop::titleImage)
        .add("bgTitleImage", &KnifeShop::bgTitleImage)
        .add("unlockBot", &KnifeShop::unlockBot)
        .add("unlockNow", &KnifeShop::unlockNow)
        .add("unlockApple", &KnifeShop::unlockApple)
        .add("unlockKnives", &KnifeShop::unlockKnives)
        .add("countUnlockKnivesText", &KnifeShop::countUnlockKnivesText)
        .add("unlockValues", &KnifeShop::unlockValues)
        .add("appleText", &KnifeShop::appleText);
}

void KnifeShop::onCreate() {
    // A scene change removed the previous screen; the one of the new scene takes over.
    if (intance) return;
    intance = this;
    SetupShop();
}

// Compares the balance each frame, so a change made anywhere in the game reaches the label, whose
// text is rewritten only when the number differs.
void KnifeShop::onUpdate() {
    const int apples = GameManager::Apple();
    if (apples == applesShown_) return;
    applesShown_ = apples;
    if (ui::Label* l = appleText.get()) l->setText(std::to_string(apples));
}

// Null for an unknown page or an index outside its tiles. It uses find, as the map's [] would add
// an empty list for an unknown page.
ShopItem* KnifeShop::tile(int page, int index) const {
    auto it = dicShopItems.find(page);
    if (it == dicShopItems.end() || index < 0 || size_t(index) >= it->second.size()) return nullptr;
    return it->second[size_t(index)].get();
}

// The knife at the position in view, or null before setup or when the position is out of range.
// The pointer leads into the catalogue itself: DoneWatchVideoUnlock counts down through it.
ShopItemConfig* KnifeShop::previewed() const {
    if (!shopDatas || iShopSelected < 0 || size_t(iShopSelected) >= shopDatas->size()) return nullptr;
    auto& knives = (*shopDatas)[size_t(iShopSelected)].configs;
    if (iIndexSelected < 0 || size_t(iIndexSelected) >= knives.size()) return nullptr;
    return &knives[size_t(iIndexSelected)];
}

void KnifeShop::SetupShop() {
    shopItems.clear();
    dicShopItems.clear();
    ShopConfig& cfg = ShopConfig::Instance();
    shopDatas = &cfg.shopDatas;
    gunDatas = &cfg.gunDatas;
    // A negative page becomes a huge size_t, so one comparison covers both ends of the range.
    shopItemConfigs = size_t(cfg.shopSelected) < cfg.shopDatas.size() ? &cfg.shopDatas[size_t(cfg.shopSelected)].configs : nullptr;
    if (!shopKnifeTemplate) log::error("KnifeShop: no shopKnifeTemplate; the collection has no tiles");
    for (size_t i = 0; i < cfg.shopDatas.size(); ++i) {
        std::vector<Ref<ShopItem>>& list = dicShopItems[int(i)];
        SceneObject* parent = i < contents.size() && contents[i] ? contents[i]->gameObject() : nullptr;
        if (!parent) {
            log::error("KnifeShop: contents has no parent for page " + std::to_string(i) + "; its knives get no tiles");
            continue;
        }
        auto& knives = cfg.shopDatas[i].configs;
        for (size_t k = 0; k < knives.size(); ++k) {
            SceneObject* clone = shopKnifeTemplate.instantiate(parent);
            ShopItem* item = clone ? clone->getComponent<ShopItem>() : nullptr;
            // Stopping, rather than skipping one knife, keeps a tile's place in the list equal to
            // its knife's place on the page, which tile() relies on.
            if (!item) break;
            // The index is set from the position, because unlocking later copies it into the
            // equipped position.
            knives[k].index = int(k);
            item->setup(int(i), int(k), this);
            clone->name = std::to_string(k);
            list.push_back(item);
        }
    }
    ShopConfig::LoadShop();
    // Read after LoadShop, so that page and index are the ones it leaves in the catalogue. For a
    // page without an entry, [] adds an empty list, and UpdateUI then returns at once.
    shopItems = dicShopItems[cfg.shopSelected];
    iShopSelected = cfg.shopSelected;
    iIndexSelected = cfg.indexSelected;
    // Framed without a tap: opening a scene must not click.
    if (ShopItem* equipped = tile(iShopSelected, iIndexSelected)) {
        equipped->setSelected(true);
        UpdateUI();
    }
    refreshPrices();
}

// The random price belongs to the page, the direct price to the previewed knife. Both are stored
// in the members that the purchases charge, so the label and the charge come from the same number.
// With no knife in preview the last direct price stays.
void KnifeShop::refreshPrices() {
    if (shopDatas && iShopSelected >= 0 && size_t(iShopSelected) < shopDatas->size())
        UnlockRandomPrice = (*shopDatas)[size_t(iShopSelected)].value;
    if (const ShopItemConfig* k = previewed()) UnlockPrice = k->value;
    setFirstLabel(unlockNowBtn, UnlockPrice);
    setFirstLabel(unlockRandomBtn, UnlockRandomPrice);
}

// The count comes from the tiles and the total from the catalogue, so shopItems and
// shopItemConfigs must belong to the same page; SelectShop switches both before it calls this. At
// 3/9 the buttons work, at 9/9 they are off.
void KnifeShop::refreshCounter() {
    int count = 0;
    for (const Ref<ShopItem>& t : shopItems)
        if (t && t->KnifeUnlock()) ++count;
    const int total = shopItemConfigs ? int(shopItemConfigs->size()) : 0;
    const std::string text = std::to_string(count) + "/" + std::to_string(total);
    if (ui::Label* l = unlockKnifeCounterLbl.get()) l->setText(text);
    if (ui::Label* l = countUnlockKnivesText.get()) l->setText(text);
    // Per page: a finished page must not keep the apple buttons off on the pages still to buy.
    setInteractable(unlockNowBtn, count != total);
    setInteractable(unlockRandomBtn, count != total);
}

void KnifeShop::showShop() {
    setShown(shopUIParent, true);
    ShopConfig::LoadShop();
    const int index = ShopConfig::Instance().indexSelected;
    if (index >= 0 && size_t(index) < shopItems.size())
        if (ShopItem* t = shopItems[size_t(index)].get(); t && !t->selected()) t->setSelected(true);
    UpdateUI();
}

void KnifeShop::OnClickBack() {
    SoundManager::PlayButtonClick();
    setShown(shopUIParent, false);
}

void KnifeShop::UpdateUI() {
    // An empty page has to leave here: the upper bound below would be -1, and clamp is undefined
    // when its bounds are reversed.
    if (shopItems.empty()) return;
    // One position serves every page; on a smaller page the preview takes its last knife.
    iIndexSelected = std::clamp(iIndexSelected, 0, int(shopItems.size()) - 1);
    // The clamped index is stored back, so that previewed() and the selected tile agree: index 7
    // on a page of five becomes 4.
    selectedShopItem = shopItems[size_t(iIndexSelected)];
    ShopItem* item = selectedShopItem.get();
    if (!item) return;
    const bool unlocked = item->KnifeUnlock();
    SpriteRef picture = item->knifeImage ? item->knifeImage->sprite : SpriteRef{};
    // Both previews get the picture, then only the one that fits the knife's lock state is shown.
    for (const Ref<ui::Image>& preview : {selectedKnifeImageUnlock, selectedKnifeImageLock})
        if (ui::Image* img = preview.get()) {
            img->sprite = picture;
            ShopItem::fitPicture(*img);
        }
    if (ui::Image* img = selectedKnifeImageUnlock.get()) img->gameObject()->setActive(unlocked);
    if (ui::Image* img = selectedKnifeImageLock.get()) img->gameObject()->setActive(!unlocked);
    setShown(knifeBackeffect1, unlocked);
    setShown(knifeBackeffect2, unlocked);
    refreshCounter();
    ShopConfig& cfg = ShopConfig::Instance();
    // Taken from the equipped position, not from the preview, so looking at another knife does not
    // equip it.
    if (const ShopItemConfig* equipped = cfg.item(cfg.shopSelected, cfg.indexSelected)) cfg.knifeSelected = equipped->knife;
    onEquippedPicture.emit(ShopConfig::EquippedPicture());
    LoadUnlockValue();
}

// Changes only the page in view; the equipped page in ShopConfig stays. An unknown page is
// ignored.
void KnifeShop::SelectShop(int iShop) {
    if (!shopDatas || iShop < 0 || size_t(iShop) >= shopDatas->size()) return;
    iShopSelected = iShop;
    shopItemConfigs = &(*shopDatas)[size_t(iShop)].configs;
    shopItems = dicShopItems[iShop];
    // Called directly as well, because UpdateUI returns before the counter when the page has no
    // tiles.
    refreshCounter();
    SetupShopView((*shopDatas)[size_t(iShop)]);
    // The preview, the prices and the buy buttons follow the page in view, so that a buy always
    // takes the knife and the price the player sees.
    UpdateUI();
}

void KnifeShop::SetupShopView(const ShopData& shopData) {
    if (ui::Image* img = titleImage.get()) img->sprite = shopData.titleIamge;
    if (ui::Image* img = bgTitleImage.get()) img->sprite = shopData.bgTitleImage;
    // Only an apple page shows the buy panel; the others show the unlock count instead.
    if (shopData.type != ShopType::APPLE) {
        setShown(unlockApple, false);
        setShown(unlockKnives, true);
        return;
    }
    setShown(unlockApple, true);
    setShown(unlockKnives, false);
    refreshPrices();
}

// Shows the entries whose type matches the page, and hides them too once the previewed knife is
// unlocked or when there is none.
void KnifeShop::LoadUnlockValue() {
    // With a negative page the cast gives a huge number, the comparison fails and the type falls
    // back to NONE.
    const ShopType type = shopDatas && size_t(iShopSelected) < shopDatas->size() ? (*shopDatas)[size_t(iShopSelected)].type : ShopType::NONE;
    const ShopItemConfig* knife = previewed();
    for (const UnlockValue& v : unlockValues) {
        if (v.type != type) {
            v.SetActive(false);
            continue;
        }
        if (!knife || knife->unLock) {
            v.SetActive(false);
            continue;
        }
        v.SetActive(true);
        v.SetValue(knife->value);
        // These pages are won by name, the same name that unlockNamed looks for, so it is passed
        // on after the number.
        if (v.type == ShopType::CHALL || v.type == ShopType::BOSS) v.SetValue(knife->name);
    }
    refreshPrices();
}

void KnifeShop::UnlockKnife() {
    // The random unlock takes its apples only at its end, so no other purchase may start while it
    // runs.
    if (unlockingRandom) return;
    // The balance is tested before the lock, so a player short of apples gets that message even on
    // a knife already unlocked.
    if (GameManager::Apple() < UnlockPrice) {
        toast(kNotEnoughApples);
        SoundManager::PlayButtonClick();
        return;
    }
    ShopItem* item = selectedShopItem.get();
    if (!item || item->KnifeUnlock()) {
        toast(kAlreadyUnlocked);
        SoundManager::PlayButtonClick();
        return;
    }
    const int price = UnlockPrice;
    // The apples and the unlock are saved together or not at all.
    prefs().batch([&] {
        GameManager::setApple(GameManager::Apple() - price);
        // -1 stands for the selected tile, and is also the case that equips the knife.
        OnUnlockKnife(-1, -1);
    });
}

void KnifeShop::UnlockRandomKnife() {
    if (GameManager::Apple() < UnlockRandomPrice) {
        toast(kNotEnoughApples);
        SoundManager::PlayButtonClick();
        return;
    }
    if (unlockingRandom) return;
    bool anyLocked = std::any_of(shopItems.begin(), shopItems.end(), [](const Ref<ShopItem>& t) { return t && !t->KnifeUnlock(); });
    if (!anyLocked) {
        toast(kPageComplete);
        SoundManager::PlayButtonClick();
        return;
    }
    // Set before the routine starts, so that a second tap cannot start another one.
    unlockingRandom = true;
    startRoutine(UnlockRandomCoKnife());
}

// Hops at random over the locked tiles of the page and unlocks the one it stops on. The flag must
// be cleared on every way out, or both purchases would stay blocked.
Routine KnifeShop::UnlockRandomCoKnife() {
    unlockingRandom = true;
    // Remembered now, since the player can change the page during the waits.
    const int page = iShopSelected;
    std::vector<Ref<ShopItem>> candidates;
    for (const Ref<ShopItem>& t : shopItems)
        if (t && !t->KnifeUnlock()) candidates.push_back(t);
    const int n = int(candidates.size());
    Ref<ShopItem> pick;
    // Two hops for each locked knife, 0.2 seconds apart: five locked knives give ten hops in about
    // two seconds. Draws are independent, so a tile can come up twice in a row; it then stays
    // selected without a sound. The last draw wins.
    for (int hop = 0; hop < 2 * n; ++hop) {
        pick = candidates[size_t(rnd::range(0, n))];
        if (ShopItem* p = pick.get(); p && !p->selected()) {
            p->setSelected(true);
            play(RandomUnlockSfx);
        }
        co_await waitSeconds(0.2f);
    }
    ShopItem* chosen = pick.get();
    const int price = UnlockRandomPrice;
    // The balance is tested again because apples may have been spent during the hops. An empty
    // pick ends here too.
    if (!chosen || !chosen->config() || GameManager::Apple() < price) {
        if (chosen) toast(kNotEnoughApples);
        unlockingRandom = false;
        co_return;
    }
    ShopConfig& cfg = ShopConfig::Instance();
    // One batch holds the price, the unlock and the new equipped position, so a save cannot
    // contain only some of them.
    prefs().batch([&] {
        GameManager::setApple(GameManager::Apple() - price);
        chosen->setKnifeUnlock(true);
        chosen->UpdateUIColor();
        cfg.shopSelected = page;
        cfg.indexSelected = chosen->config()->index;
        ShopConfig::SaveShop();
    });
    // Scrolled on meanwhile: the page in view stays, only its preview refreshes.
    if (iShopSelected == page) iIndexSelected = cfg.indexSelected;
    UpdateUI();
    unlockingRandom = false;
    play(onUnlocksfx);
}

// With -1 for either number it unlocks and equips the selected tile. With a real position it only
// unlocks, and the equipped knife stays.
void KnifeShop::OnUnlockKnife(int iShop, int iIndex) {
    ShopConfig& cfg = ShopConfig::Instance();
    if (iShop == -1 || iIndex == -1) {
        ShopItem* item = selectedShopItem.get();
        if (!item || !item->config()) return;
        item->setKnifeUnlock(true);
        item->UpdateUIColor();
        // The tile's own page and place: the knife that was unlocked is the one equipped.
        cfg.shopSelected = item->page();
        cfg.indexSelected = item->config()->index;
    } else if (ShopItem* t = tile(iShop, iIndex)) {
        t->setKnifeUnlock(true);
        t->UpdateUIColor();
    } else if (ShopItemConfig* k = cfg.item(iShop, iIndex)) {
        // A page that got no tiles can still have its knives unlocked, directly in the catalogue.
        k->unLock = true;
    }
    // Saved before the load, which could otherwise put back the state without this unlock.
    ShopConfig::SaveShop();
    ShopConfig::LoadShop();
    UpdateUI();
    play(onUnlocksfx);
}

void KnifeShop::DoneWatchVideoUnlock() {
    ShopItemConfig* knife = previewed();
    // A video counted for a knife that is already unlocked would unlock it a second time.
    if (!knife || knife->unLock) return;
    // On this path the value counts the videos still to watch: from 3, the third video brings it
    // to 0 and unlocks the knife.
    knife->value -= 1;
    if (knife->value <= 0) OnUnlockKnife(-1, -1);
    if (iShopSelected >= 0 && size_t(iShopSelected) < unlockValues.size()) unlockValues[size_t(iShopSelected)].SetValue(knife->value);
}

// Gives 0 when no knife is in preview, the same as when no videos are left.
int KnifeShop::GetValueUnlockWatch() const {
    const ShopItemConfig* knife = previewed();
    return knife ? knife->value : 0;
}

// Unlocks the first locked knife of that name on the pages of the type, without equipping it.
// Unlocked ones are passed over, so a repeated call takes the next knife of the same name or
// returns false.
bool KnifeShop::unlockNamed(ShopType type, const std::string& name) {
    if (!shopDatas) return false;
    for (size_t i = 0; i < shopDatas->size(); ++i) {
        if ((*shopDatas)[i].type != type) continue;
        auto& knives = (*shopDatas)[i].configs;
        for (size_t k = 0; k < knives.size(); ++k) {
            if (knives[k].name != name || knives[k].unLock) continue;
            OnUnlockKnife(int(i), int(k));
            return true;
        }
    }
    return false;
}

bool KnifeShop::UnlockBossKnife(const std::string& bossName) {
    log::error("UNLOCK KNIFES: " + bossName);
    return unlockNamed(ShopType::BOSS, bossName);
}

bool KnifeShop::UnlockChallKnife(const std::string& chall) { return unlockNamed(ShopType::CHALL, chall); }

// Looks only at locked knives, so the result is empty once the named knife is unlocked, as it is
// for an unknown name.
SpriteRef KnifeShop::GetSpriteKnife(ShopType shopType, const std::string& nameBoss) const {
    if (!shopDatas) return {};
    for (const ShopData& page : *shopDatas) {
        if (page.type != shopType) continue;
        for (const ShopItemConfig& k : page.configs) {
            if (k.name != nameBoss || k.unLock) continue;
            return ShopConfig::ThrownPictureOf(k.knife);
        }
    }
    return {};
}

// Moves the position in view and the equipped one together to the first knife of that name.
// Without a match neither changes and nothing is saved.
void KnifeShop::SelectBossKnife(ShopType shopType, const std::string& nameBoss) {
    if (!shopDatas) return;
    for (size_t i = 0; i < shopDatas->size(); ++i) {
        if ((*shopDatas)[i].type != shopType) continue;
        auto& knives = (*shopDatas)[i].configs;
        for (size_t k = 0; k < knives.size(); ++k) {
            if (knives[k].name != nameBoss) continue;
            iShopSelected = int(i);
            iIndexSelected = int(k);
            ShopConfig& cfg = ShopConfig::Instance();
            cfg.shopSelected = iShopSelected;
            cfg.indexSelected = iIndexSelected;
            ShopConfig::SaveShop();
            ShopConfig::LoadShop();
            UpdateUI();
            return;
        }
    }
}

void KnifeShop::addApple() { GameManager::setApple(GameManager::Apple() + 500); }

// Empties the whole store, not just the shop's entry; the tiles and the catalogue in memory are
// not touched here.
void KnifeShop::ClearPreferences() { prefs().deleteAll(); }

}  // namespace sw
