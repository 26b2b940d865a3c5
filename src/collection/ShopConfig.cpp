/*
 * Keeps one catalogue in memory and carries the player's unlocks and selection between it and a
 * stored document. Instance loads the asset, notes the authored flags, then reads the document or
 * writes a first one. The unLock flags are the working state: LoadShop overwrites them from the
 * document, and SaveShop rebuilds the document from them. Changes made through item or SelectItem
 * stay in memory until SaveShop runs.
 */
#include "collection/ShopConfig.h"

#include "platform/render/SpriteRenderer.h"
#include "profile/SavedDocument.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace sw {
namespace {
const char* const kAsset = "Configs/ShopConfig";
// Under another key Instance would not find the player's document and would start a first run.
const char* const kKey = "SHOP";
}  // namespace

std::optional<ShopSave> ShopConfig::shopSave;
std::optional<ShopSave> ShopConfig::gunSave;
std::unique_ptr<ShopConfig> ShopConfig::_instance;
bool ShopConfig::assetLoaded_ = false;
std::vector<std::vector<bool>> ShopConfig::authoredUnlocks_;

ShopConfig& ShopConfig::Instance() {
    if (_instance) return *_instance;
    // Assigned before the document is handled, because LoadShop and SaveShop call Instance
    // themselves and would otherwise recurse without end.
    _instance = std::make_unique<ShopConfig>();
    assetLoaded_ = saved::loadAsset(kAsset, *_instance);
    // Copied before LoadShop or SaveShop touches the flags; restoreFirstRun needs them as
    // authored.
    authoredUnlocks_.clear();
    for (auto& page : _instance->shopDatas) {
        authoredUnlocks_.emplace_back();
        for (auto& knife : page.configs) authoredUnlocks_.back().push_back(knife.unLock);
    }
    if (assetLoaded_ && !_instance->item(0, 0))
        log::error(std::string(kAsset) + ": the collection needs a first page with at least one knife");
    if (prefs().hasKey(kKey))
        LoadShop();
    else
        SaveShop();
    return *_instance;
}

void ShopConfig::LoadShop() {
    ShopConfig& cfg = Instance();
    ShopSave doc;
    if (!saved::readDocument(kKey, doc)) {
        cfg.restoreFirstRun();
        return;
    }
    shopSave = doc;
    if (assetLoaded_) {
        // Once a document is read it decides alone: a knife authored as unlocked but not listed
        // becomes locked, except knife 0 of page 0, which is unlocked below in any case.
        for (auto& page : cfg.shopDatas)
            for (auto& knife : page.configs) knife.unLock = false;
        std::string unknown;
        // Entry i belongs to page i and lists knife positions: {0, 3} for a page of three knives
        // unlocks knife 0 and reports knife 3.
        for (size_t i = 0; i < doc.datas.size(); ++i) {
            for (int p : doc.datas[i].unlocks) {
                if (ShopItemConfig* knife = cfg.item(int(i), p))
                    knife->unLock = true;
                else
                    unknown += " page " + std::to_string(i) + " knife " + std::to_string(p) + ";";
            }
        }
        if (!unknown.empty())
            log::warning(std::string("\"") + kKey + "\" unlocks knives the collection does not have, left out:" + unknown);
    }
    if (ShopItemConfig* first = cfg.item(0, 0)) first->unLock = true;
    cfg.shopSelected = doc.shopSelected;
    cfg.indexSelected = doc.knifeSelected;
    // A selection the catalogue lacks (it shrank) would leave nothing to throw: equip the default knife.
    if (assetLoaded_ && !cfg.item(cfg.shopSelected, cfg.indexSelected)) {
        log::warning(std::string("\"") + kKey + "\" equips page " + std::to_string(cfg.shopSelected) + " knife " +
                     std::to_string(cfg.indexSelected) + ", which the collection does not have; equipping knife 0 of page 0");
        // Changed in memory only; the stored document keeps the old selection until the next
        // SaveShop.
        cfg.shopSelected = 0;
        cfg.indexSelected = 0;
    }
}

void ShopConfig::SaveShop() {
    ShopConfig& cfg = Instance();
    if (!shopSave) {
        shopSave = ShopSave(int(cfg.shopDatas.size()));
        gunSave = ShopSave(int(cfg.gunDatas.size()));
        if (ShopItemConfig* first = cfg.item(0, 0)) first->unLock = true;
        cfg.shopSelected = 0;
        cfg.indexSelected = 0;
    }
    // Without its catalogue the game must not overwrite the player's collection.
    if (!assetLoaded_) return;
    // Rebuilt from the flags every time, so a written document has exactly one entry per page.
    ShopSave fresh(int(cfg.shopDatas.size()));
    // Authored unlocks are among the flags, so a first run's document carries them too. Positions
    // that LoadShop left out disappear from the document here.
    for (size_t i = 0; i < cfg.shopDatas.size(); ++i) {
        const auto& knives = cfg.shopDatas[i].configs;
        for (size_t p = 0; p < knives.size(); ++p)
            if (knives[p].unLock) fresh.datas[i].unlocks.push_back(int(p));
    }
    fresh.shopSelected = cfg.shopSelected;
    fresh.knifeSelected = cfg.indexSelected;
    shopSave = std::move(fresh);
    saved::writeDocument(kKey, *shopSave);
}

// Does not check the pair against the catalogue; LoadShop does that when it reads the pair back.
void ShopConfig::SelectItem(int iShop, int index) {
    shopSelected = iShop;
    indexSelected = index;
}

namespace {
// The sprite of a knife template's child, read from its prototype by the child's name.
SpriteRef childSprite(const TemplateRef<Knife>& knife, const char* child) {
    SceneObject* root = knife.tmpl ? knife.tmpl->prototype() : nullptr;
    SceneObject* part = root ? root->findChild(child) : nullptr;
    const SpriteRenderer* r = part ? part->getComponent<SpriteRenderer>() : nullptr;
    return r ? r->sprite : SpriteRef{};
}
}  // namespace

SpriteRef ShopConfig::PictureOf(const TemplateRef<Knife>& knife) { return childSprite(knife, "gun"); }

SpriteRef ShopConfig::ThrownPictureOf(const TemplateRef<Knife>& knife) { return childSprite(knife, "Sprite"); }

// The pointer leads into shopDatas, so setting unLock through it changes the catalogue itself, and
// it must not be kept across Unload.
ShopItemConfig* ShopConfig::item(int page, int index) {
    if (page < 0 || size_t(page) >= shopDatas.size()) return nullptr;
    auto& knives = shopDatas[size_t(page)].configs;
    if (index < 0 || size_t(index) >= knives.size()) return nullptr;
    return &knives[size_t(index)];
}

// Unlocks and selections not yet saved are lost, and references obtained from Instance before this
// no longer hold.
void ShopConfig::Unload() {
    _instance.reset();
    shopSave.reset();
    gunSave.reset();
    assetLoaded_ = false;
    authoredUnlocks_.clear();
}

void ShopConfig::restoreFirstRun() {
    for (size_t i = 0; i < shopDatas.size() && i < authoredUnlocks_.size(); ++i)
        for (size_t p = 0; p < shopDatas[i].configs.size() && p < authoredUnlocks_[i].size(); ++p)
            shopDatas[i].configs[p].unLock = authoredUnlocks_[i][p];
    // An empty shopSave sends SaveShop into its first-run branch, which unlocks and equips knife 0
    // of page 0 before writing; if it stayed filled, the selection in memory would be kept.
    shopSave.reset();
    gunSave.reset();
    SaveShop();
}

}  // namespace sw
