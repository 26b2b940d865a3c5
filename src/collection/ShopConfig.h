// The knife catalogue ("Configs/ShopConfig") with the player's unlocks and equipped knife,
// which survive between runs as the document "SHOP".
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "collection/GunData.h"
#include "collection/ShopData.h"
#include "collection/ShopSave.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Template.h"

namespace sw {

class Knife;

struct ShopConfig {
    // Template of the equipped knife, which every throw clones; set by the collection screen from
    // shopSelected and indexSelected at each refresh, never saved.
    TemplateRef<Knife> knifeSelected;
    // Page (position in shopDatas) of the equipped knife.
    int shopSelected = 0;
    // Position of the equipped knife within that page.
    int indexSelected = 0;
    std::vector<ShopData> shopDatas;
    // A second catalogue of the same shape; kept, never shown, saved or unlocked.
    std::vector<GunData> gunDatas;

    // The document as last read or written; none before the first of these in this run.
    static std::optional<ShopSave> shopSave;
    // One empty entry per gun page, built by the first save; never stored or read.
    static std::optional<ShopSave> gunSave;
    static std::unique_ptr<ShopConfig> _instance;

    // The catalogue, loaded with its document on first use. Empty (and an error line) when the
    // asset is missing or broken; the stored document is then left untouched.
    static ShopConfig& Instance();
    // Replaces the in-memory unlocks and selection with the stored document. Positions the
    // catalogue lacks are left out; a document that does not parse gives the first-run state.
    static void LoadShop();
    // Stores the in-memory unlocks and selection; the first save of a run without a document
    // also unlocks and equips knife 0 of page 0.
    static void SaveShop();
    void SelectItem(int iShop, int index);

    // The collection picture of a knife template: its "gun" child's sprite; none without one.
    static SpriteRef PictureOf(const TemplateRef<Knife>& knife);
    // The picture of the knife itself: the sprite of its "Sprite" child (the Knife's sprRend).
    static SpriteRef ThrownPictureOf(const TemplateRef<Knife>& knife);
    // The picture of knifeSelected.
    static SpriteRef EquippedPicture() { return PictureOf(Instance().knifeSelected); }

    // Knife `index` of page `page`, or null when the catalogue has no such knife.
    ShopItemConfig* item(int page, int index);
    // Forgets the catalogue and the document read, so that the next Instance loads both again.
    static void Unload();

    template <class F>
    static void fields(F& f) {
        f.add("knifeSelected", &ShopConfig::knifeSelected)
            .add("shopSelected", &ShopConfig::shopSelected)
            .add("indexSelected", &ShopConfig::indexSelected)
            .add("shopDatas", &ShopConfig::shopDatas)
            .add("gunDatas", &ShopConfig::gunDatas);
    }

private:
    void restoreFirstRun();

    static bool assetLoaded_;
    // The authored unLock flags, page by page: the first-run state an unreadable document returns to.
    static std::vector<std::vector<bool>> authoredUnlocks_;
};

}  // namespace sw
