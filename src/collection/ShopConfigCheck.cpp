// `--validate-assets` for "Configs/ShopConfig": every reference resolves and every page can be played.
#include "collection/ShopConfigCheck.h"

#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "collection/ShopConfig.h"
#include "profile/SavedDocument.h"
#include "platform/core/Assets.h"
#include "platform/runtime/AssetCheck.h"

namespace sw {
namespace {

// The knife template's root must carry the Knife with its thrower child "gun" and its sprite.
void checkKnifeTemplate(const Template& t, const std::string& where, std::vector<std::string>& errors) {
    // The document is read through a const reference, and const operator[] on a missing key is
    // undefined in nlohmann::json, so contains has to be asked first. The pointer found below
    // refers into the template's own document and stays usable only as long as that document does.
    const Json& doc = t.doc();
    const Json* knife = nullptr;
    if (doc.contains("components") && doc["components"].is_array())
        for (const Json& c : doc["components"])
            if (c.is_object() && c.value("type", "") == "Knife") knife = &c;
    // Without the component there is nothing to read the two references from, so this one message
    // stands for the whole template.
    if (!knife) {
        errors.push_back(where + ": \"" + t.path() + "\" has no Knife component on its root");
        return;
    }
    // A missing key and an explicit null both count as not set; the same holds for gun below.
    if (!knife->contains("sprRend") || (*knife)["sprRend"].is_null())
        errors.push_back(where + ": \"" + t.path() + "\" Knife has no sprRend");
    if (!knife->contains("gun") || (*knife)["gun"].is_null())
        errors.push_back(where + ": \"" + t.path() + "\" Knife has no gun");
}

}  // namespace

// The caller's list may already hold messages from other checks, so the result comes from
// comparing its size before and after, not from whether it is empty.
bool checkShopConfig(const std::string& path, std::vector<std::string>& errors) {
    size_t before = errors.size();
    std::string err;
    ShopConfig cfg;
    // A catalogue that cannot be read gives a single message, since nothing below would have data
    // to look at.
    if (!saved::readAsset(path, cfg, err)) {
        errors.push_back(err);
        return false;
    }
    if (!cfg.item(0, 0)) errors.push_back(path + ": the first page needs at least one knife (the default knife)");
    // Template path to the place that used it first, so that a later use can name the earlier one.
    std::map<std::string, std::string> templateUse;
    // Two knives may share a name: each win unlocks the next locked one, in catalogue order.
    // Whether a CHALL knife names a challenge is checked with the challenges (they sit above).
    std::map<int, std::string> knifeIndex;
    // Counts the knives of all pages together, because knife indexes are numbered across the whole
    // catalogue and not per page.
    int total = 0;
    for (size_t i = 0; i < cfg.shopDatas.size(); ++i) {
        const ShopData& page = cfg.shopDatas[i];
        std::string at = path + ": shopDatas[" + std::to_string(i) + "]";
        // The casts catch numbers that match no enumerator; together with NONE being -1, only 0 to
        // 3 pass.
        if (page.type == ShopType::NONE || int(page.type) < -1 || int(page.type) > 3)
            errors.push_back(at + ".type: a page must be APPLE, WATCH, CHALL or BOSS");
        if (page.configs.empty()) errors.push_back(at + ".configs: a page needs at least one knife");
        if (page.type == ShopType::APPLE && page.value <= 0)
            errors.push_back(at + ".value: an APPLE page needs a price for its random unlock");
        for (size_t p = 0; p < page.configs.size(); ++p) {
            const ShopItemConfig& k = page.configs[p];
            std::string kat = at + ".configs[" + std::to_string(p) + "]";
            ++total;
            // The very first knife is exempt because it is the default one and needs no price. On
            // the first page, configs[0] may have value 0 while configs[1] may not.
            if ((page.type == ShopType::APPLE || page.type == ShopType::WATCH) && k.value <= 0 && !(i == 0 && p == 0))
                errors.push_back(kat + ".value: needs a price or a video count above 0");
            if (page.type == ShopType::CHALL || page.type == ShopType::BOSS) {
                if (k.name.empty())
                    errors.push_back(kat + ".name: a " + shopTypeName(page.type) + " knife names its " +
                                     (page.type == ShopType::CHALL ? "challenge" : "boss"));
            }
            // Everything after this dereferences the template, so the entry is left here; it has
            // already been counted in total.
            if (!k.knife) {
                errors.push_back(kat + ".knife: every knife needs its template");
                continue;
            }
            // emplace keeps the existing entry, so a template used by three knives gives two
            // messages, both pointing at the first.
            if (auto [it, fresh] = templateUse.emplace(k.knife.path, kat); !fresh)
                errors.push_back(kat + ".knife: \"" + k.knife.path + "\" is already the knife of " + it->second);
            checkKnifeTemplate(*k.knife.tmpl, kat + ".knife", errors);
            // The knife's index picks its thrower in the game scene: one number per knife.
            const Json& root = k.knife.tmpl->doc();
            // value returns a copy of the array, or an empty one when the key is absent, and the
            // loop keeps that copy alive. Only an integer index is registered.
            for (const Json& c : root.value("components", Json::array()))
                if (c.is_object() && c.value("type", "") == "Knife" && c.contains("index") && c["index"].is_number_integer()) {
                    int idx = c["index"].get<int>();
                    if (auto [it, fresh] = knifeIndex.emplace(idx, kat); !fresh)
                        errors.push_back(kat + ": knife index " + std::to_string(idx) + " is already that of " + it->second);
                }
        }
    }
    // Runs after the pages because total is final only then. With pages of 4, 4 and 3 knives total
    // is 11, so index 10 passes and 11 is reported. Repeated indexes were reported above and
    // appear here once, under their first user.
    for (auto& [idx, where] : knifeIndex)
        if (idx < 0 || idx >= total)
            errors.push_back(where + ": knife index " + std::to_string(idx) + " is outside 0.." + std::to_string(total - 1));
    for (size_t i = 0; i < cfg.gunDatas.size(); ++i)
        for (size_t p = 0; p < cfg.gunDatas[i].configs.size(); ++p)
            if (!cfg.gunDatas[i].configs[p].gun)
                errors.push_back(path + ": gunDatas[" + std::to_string(i) + "].configs[" + std::to_string(p) +
                                 "].gun: every gun entry needs its template");
    return errors.size() == before;
}

}  // namespace sw
