// The authored knife catalogue, and the asset check that guards it.
#include <gtest/gtest.h>

#include "TempAssets.h"
#include "profile/SavedDocument.h"
#include "collection/ShopConfig.h"
#include "collection/ShopConfigCheck.h"
#include "platform/art/VectorArt.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

using namespace sw;

TEST(AuthoredCollection, PassesItsCheckAndStartsWithTheDefaultKnife) {
    log::setQuiet(true);
    std::vector<std::string> errors;
    EXPECT_TRUE(checkShopConfig("Configs/ShopConfig", errors));
    for (auto& e : errors) ADD_FAILURE() << e;

    // Empty memory prefs and an unloaded catalogue make the load below a first run, with no stored
    // document to take over.
    setPrefs(makeMemoryPrefs());
    ShopConfig::Unload();
    ShopConfig& shop = ShopConfig::Instance();
    ASSERT_GE(shop.shopDatas.size(), 4u);
    std::map<ShopType, int> pages;
    // The document expected after a first load: page 0 and knife 0 selected, knife 0 unlocked on
    // the first page, nothing on the others. With four pages, datas holds [0], [], [] and [].
    std::string firstRun = R"({"shopSelected":0,"knifeSelected":0,"datas":[{"unlocks":[0]})";
    for (auto& page : shop.shopDatas) {
        ++pages[page.type];
        EXPECT_GE(page.configs.size(), 8u);
        EXPECT_LE(page.configs.size(), 16u);
        // Compared by address: the first page's entry is already in the string, so only the later
        // pages add one.
        if (&page != &shop.shopDatas[0]) firstRun += R"(,{"unlocks":[]})";
    }
    // A kind without a page is inserted here with count 0, so it fails the check under its own
    // name.
    for (ShopType t : {ShopType::APPLE, ShopType::WATCH, ShopType::CHALL, ShopType::BOSS}) EXPECT_GE(pages[t], 1) << shopTypeName(t);
    EXPECT_EQ(prefs().getString("SHOP"), firstRun + "]}");
    EXPECT_EQ(shop.knifeSelected.path, shop.shopDatas[0].configs[0].knife.path) << "the default knife is equipped";
    ShopConfig::Unload();
}

TEST(AuthoredCollection, EveryKnifePictureDraws) {
    log::setQuiet(true);
    int drawn = 0;
    for (const std::string& path : assets::list("Sprites/Knives")) {
        SpriteData s;
        std::string err;
        const Json* doc = assets::json(path, &err);
        // Fatal because doc is dereferenced next; a picture that parses but does not draw is only
        // reported, and the loop goes on.
        ASSERT_NE(doc, nullptr) << err;
        EXPECT_TRUE(rasterizeSprite(*doc, s, err)) << path << ": " << err;
        ++drawn;
    }
    // An empty folder would pass the loop without checking anything. The bound is the smallest
    // catalogue the first test accepts, four pages of eight knives.
    EXPECT_GE(drawn, 4 * 8);
}

TEST(ShopConfigCheck, NamesEveryProblem) {
    log::setQuiet(true);
    swtest::TempAssets temp;
    // Good is the template that passes. Bare has a Knife without a gun, and its index 1 is too
    // high for a catalogue of one knife; Plain has no Knife at all.
    temp.write("Knives/Good", R"({"name": "Good", "components": [{"type": "Knife", "sprRend": {"ref": "S"}, "gun": {"ref": "gun"}, "index": 0}]})");
    temp.write("Knives/Bare", R"({"name": "Bare", "components": [{"type": "Knife", "index": 1}]})");
    temp.write("Knives/Plain", R"({"name": "Plain"})");
    temp.write("Configs/ChallengeConfigs", R"({"configs": [{"id": 0, "name": "Timber Trail"}]})");
    // expect is a fragment that must occur in at least one error. Further errors are allowed,
    // which lets the same Bare page serve both the missing gun and the index case.
    struct Case {
        const char* name;
        const char* pages;
        const char* expect;
    } cases[] = {
        {"no pages", "[]", "first page needs at least one knife"},
        {"empty page", R"([{"type": "APPLE", "value": 10, "configs": [{"knife": "Knives/Good"}]}, {"type": "WATCH", "configs": []}])", "shopDatas[1].configs: a page needs"},
        {"apple page without a random price", R"([{"type": "APPLE", "configs": [{"knife": "Knives/Good"}]}])", "shopDatas[0].value"},
        {"free video knife", R"([{"type": "APPLE", "value": 10, "configs": [{"knife": "Knives/Good"}]}, {"type": "WATCH", "configs": [{"value": 0, "knife": "Knives/Bare"}]}])", "shopDatas[1].configs[0].value"},
        {"nameless boss knife", R"([{"type": "BOSS", "configs": [{"knife": "Knives/Good"}]}])", "names its boss"},
        {"missing template", R"([{"type": "APPLE", "value": 10, "configs": [{"knife": "Knives/Nope"}]}])", "Knives/Nope"},
        {"no template", R"([{"type": "APPLE", "value": 10, "configs": [{}]}])", "every knife needs its template"},
        {"template twice", R"([{"type": "APPLE", "value": 10, "configs": [{"knife": "Knives/Good"}, {"value": 5, "knife": "Knives/Good"}]}])", "is already the knife of"},
        {"no Knife on the template", R"([{"type": "APPLE", "value": 10, "configs": [{"knife": "Knives/Plain"}]}])", "has no Knife component"},
        {"Knife without its thrower", R"([{"type": "APPLE", "value": 10, "configs": [{"knife": "Knives/Bare"}]}])", "Knife has no gun"},
        {"knife index past the catalogue", R"([{"type": "APPLE", "value": 10, "configs": [{"knife": "Knives/Bare"}]}])", "knife index 1 is outside 0..0"},
        {"a page of no kind", R"([{"type": "NONE", "configs": [{"knife": "Knives/Good"}]}])", "must be APPLE, WATCH, CHALL or BOSS"},
        {"not a catalogue", R"(3)", ": expected an object"},
    };
    int n = 0;
    for (auto& c : cases) {
        // Text starting with '[' is a page list and gets wrapped in an object under shopDatas; the
        // bare 3 is written as it stands, so the root itself has the wrong type.
        std::string text = std::string(c.pages).front() == '[' ? std::string(R"({"shopDatas": )") + c.pages + "}" : c.pages;
        // Each case gets its own path, ShopConfig0, ShopConfig1 and so on, so none can meet the
        // document of an earlier one.
        std::string path = "Configs/ShopConfig" + std::to_string(n++);
        temp.write(path, text);
        std::vector<std::string> errors;
        EXPECT_FALSE(checkShopConfig(path, errors)) << c.name;
        bool found = false;
        for (auto& e : errors) found = found || e.find(c.expect) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": " << (errors.empty() ? "no error" : errors.front());
    }
    // The counterpart to the failures: a challenge page passes without a price when its knife
    // bears the name of a configured challenge.
    temp.write("Configs/ShopConfig", R"({"shopDatas": [{"type": "CHALL", "configs": [{"name": "Timber Trail", "knife": "Knives/Good"}]}]})");
    std::vector<std::string> errors;
    EXPECT_TRUE(checkShopConfig("Configs/ShopConfig", errors)) << (errors.empty() ? "" : errors.front());
}
