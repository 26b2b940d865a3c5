// The knife collection screen: one tile per catalogue knife, page by page; the preview of the
// tapped knife, the counter and the unlock options of the page in view; every unlock (apples, a
// random draw, videos, bosses and challenges); and the equipped knife's template for the throws.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "collection/GunData.h"
#include "collection/ShopData.h"
#include "collection/ShopItem.h"
#include "collection/UnlockValue.h"
#include "platform/core/Signal.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace sw {

class KnifeShop : public Component {
public:
    // Authored.
    // Root of the screen: shown by showShop, hidden by the confirming tap on the equipped tile.
    ObjRef shopUIParent;
    TemplateRef<ShopItem> shopKnifeTemplate;
    Ref<ui::RectTransform> shopPageContent;
    Ref<ui::Label> unlockKnifeCounterLbl;
    // Their first child label shows UnlockPrice and UnlockRandomPrice.
    Ref<ui::Button> unlockNowBtn;
    Ref<ui::Button> unlockRandomBtn;
    Ref<ui::Image> selectedKnifeImageUnlock;
    Ref<ui::Image> selectedKnifeImageLock;
    ObjRef knifeBackeffect1;
    ObjRef knifeBackeffect2;

    int UnlockPrice = 250;
    int UnlockRandomPrice = 250;

    static Ref<KnifeShop> intance;
    // The one tile whose frame shows.
    static Ref<ShopItem> selectedItem;

    ClipRef onUnlocksfx;
    ClipRef RandomUnlockSfx;

    // Run time: the tiles and catalogue of the page in view, all tiles by page.
    std::vector<Ref<ShopItem>> shopItems;
    std::map<int, std::vector<Ref<ShopItem>>> dicShopItems;
    std::vector<ShopItemConfig>* shopItemConfigs = nullptr;
    std::vector<ShopData>* shopDatas = nullptr;

    // Authored: the parent of each page's tiles, by page.
    std::vector<Ref<ui::RectTransform>> contents;
    std::vector<GunData>* gunDatas = nullptr;
    Ref<ui::Image> titleImage;
    Ref<ui::Image> bgTitleImage;
    Ref<ui::RectTransform> unlockBot;
    Ref<ui::RectTransform> unlockNow;
    // The two apple buttons, shown on APPLE pages; unlockKnives on every other page.
    ObjRef unlockApple;

    int iShopSelected = 0;
    // The previewed knife's position; one value for every page.
    int iIndexSelected = 0;

    ObjRef unlockKnives;
    Ref<ui::Label> countUnlockKnivesText;
    // In page order: the entry at a page's position has that page's type.
    std::vector<UnlockValue> unlockValues;

    Ref<ShopItem> selectedShopItem;
    bool unlockingRandom = false;

    // Authored: the screen's own apple count (it covers the persistent one of the home screen).
    Ref<ui::Label> appleText;

    // The equipped knife's picture after every refresh (the home screen shows it).
    static Signal<SpriteRef> onEquippedPicture;

    static void fields(Fields<KnifeShop>& f);

    void showShop();
    void UpdateUI();
    void SelectShop(int iShop);
    void SetupShopView(const ShopData& shopData);
    void LoadUnlockValue();
    void UnlockKnife();
    void UnlockRandomKnife();
    Routine UnlockRandomCoKnife();
    void DoneWatchVideoUnlock();
    int GetValueUnlockWatch() const;
    bool UnlockBossKnife(const std::string& bossName);
    bool UnlockChallKnife(const std::string& chall);
    SpriteRef GetSpriteKnife(ShopType shopType, const std::string& nameBoss) const;
    void SelectBossKnife(ShopType shopType, const std::string& nameBoss);
    void OnUnlockKnife(int iShop, int iIndex);
    void addApple();
    void ClearPreferences();
    // The screen's back button: hides the screen, keeping the page in view and the preview.
    void OnClickBack();

    // The tile of knife `index` of page `page`, or null.
    ShopItem* tile(int page, int index) const;

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    void SetupShop();
    // Writes the prices of the page in view and the previewed knife into the two buttons.
    void refreshPrices();
    void refreshCounter();
    // Unlocks the first still-locked knife of that kind and name; false when there is none.
    bool unlockNamed(ShopType type, const std::string& name);
    ShopItemConfig* previewed() const;

    int applesShown_ = -1;
};

}  // namespace sw
