/*
 * Checks how the knife collection is loaded from the "SHOP" preference and written back to it,
 * against a small catalogue of three pages. A test starts with an empty memory store and no loaded
 * ShopConfig, stores a document if it needs one, then calls ShopConfig::Instance(), which does the
 * load. Text stored after that call is picked up only by Unload() and a new Instance(), or by
 * LoadShop(). Results are read as unLock flags through unlocked() and as exact JSON through
 * stored(), so key order and spacing belong to the format held here.
 */
#include "collection/ShopConfig.h"

#include <gtest/gtest.h>

#include "TempAssets.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

using namespace sw;

namespace {

// Three pages: 6 apple knives (knife 3 of page 1 authored unlocked), 5 video knives with 3 videos each, 5 boss knives.
const char* kCatalogue = R"({
  "shopSelected": 0, "indexSelected": 0,
  "shopDatas": [
    {"type": "APPLE", "value": 250, "configs": [{"value": 0}, {"value": 100}, {"value": 150}, {"value": 200}, {"value": 250}, {"value": 300}]},
    {"type": "WATCH", "configs": [{"value": 3}, {"value": 3}, {"value": 3}, {"unLock": true, "value": 3}, {"value": 3}]},
    {"type": "BOSS", "configs": [{"name": "Barrel"}, {"name": "Shield"}, {"name": "Stone Wheel"}, {"name": "Cheese Wheel"}, {"name": "Iron Gear"}]}
  ]})";

std::string stored() { return prefs().getString("SHOP"); }

// Unlock positions of every page, as the in-memory flags say.
std::vector<std::vector<int>> unlocked() {
    std::vector<std::vector<int>> out;
    for (auto& page : ShopConfig::Instance().shopDatas) {
        out.emplace_back();
        for (size_t p = 0; p < page.configs.size(); ++p)
            if (page.configs[p].unLock) out.back().push_back(int(p));
    }
    return out;
}

// The assets member is built before SetUp runs, so the asset root and the memory store already
// belong to the test when the catalogue is written. Unload() runs on both sides because ShopConfig
// is shared static state that would otherwise carry flags and selection into the next test.
struct Shop : ::testing::Test {
    swtest::TempAssets assets;
    log::Capture log;
    void SetUp() override {
        log::setQuiet(true);
        ShopConfig::Unload();
        assets.write("Configs/ShopConfig", kCatalogue);
    }
    void TearDown() override { ShopConfig::Unload(); }
};

}  // namespace

// The catalogue marks only knife 3 of page 1 as unlocked; position 0 of page 0 is there because
// the load adds the default knife. Instance() alone has to store this text, as SaveShop() is not
// called.
TEST_F(Shop, FirstRunStoresTheDefaultKnifeAndTheAuthoredUnlocks) {
    ShopConfig& shop = ShopConfig::Instance();
    EXPECT_EQ(stored(), R"({"shopSelected":0,"knifeSelected":0,"datas":[{"unlocks":[0]},{"unlocks":[3]},{"unlocks":[]}]})");
    EXPECT_EQ(shop.shopSelected, 0);
    EXPECT_EQ(shop.indexSelected, 0);
    ASSERT_TRUE(ShopConfig::gunSave);
    EXPECT_TRUE(ShopConfig::gunSave->datas.empty()) << "one entry per gun page, and there is none";
}

TEST_F(Shop, TheDocumentOfTheExampleReadsAndWritesBackByteForByte) {
    const std::string doc = R"({"shopSelected":0,"knifeSelected":2,"datas":[{"unlocks":[0,2,5]},{"unlocks":[]},{"unlocks":[1]}]})";
    prefs().setString("SHOP", doc);
    ShopConfig& shop = ShopConfig::Instance();
    EXPECT_EQ(unlocked(), (std::vector<std::vector<int>>{{0, 2, 5}, {}, {1}})) << "the authored unlock of page 1 no longer counts";
    EXPECT_EQ(shop.indexSelected, 2);
    ShopConfig::SaveShop();
    EXPECT_EQ(stored(), doc);
}

// In the third row page 0 has six knives, positions 0 to 5, so [0,3,17,-1] shrinks to [0,3], and
// the fourth list has no page to go to. In the fourth row page 5 does not exist, so page and knife
// both fall back to 0, although knife 1 of page 0 is unlocked.
TEST_F(Shop, LoadsKeepWhatTheCatalogueHasAndLeaveTheRestOut) {
    struct Case {
        const char* name;
        const char* doc;
        std::vector<std::vector<int>> unlocks;
        int page, knife;
        const char* saved;
        const char* logged;  // a warning that names what was left out, or empty
    } cases[] = {
        {"fewer pages than the catalogue", R"({"shopSelected":0,"knifeSelected":4,"datas":[{"unlocks":[0,4]}]})",
         {{0, 4}, {}, {}}, 0, 4, R"({"shopSelected":0,"knifeSelected":4,"datas":[{"unlocks":[0,4]},{"unlocks":[]},{"unlocks":[]}]})", ""},
        {"default knife missing from the document", R"({"shopSelected":2,"knifeSelected":4,"datas":[{"unlocks":[1]},{"unlocks":[]},{"unlocks":[4]}]})",
         {{0, 1}, {}, {4}}, 2, 4, R"({"shopSelected":2,"knifeSelected":4,"datas":[{"unlocks":[0,1]},{"unlocks":[]},{"unlocks":[4]}]})", ""},
        {"pages and knives the catalogue lacks", R"({"shopSelected":1,"knifeSelected":2,"datas":[{"unlocks":[0,3,17,-1]},{"unlocks":[2]},{"unlocks":[]},{"unlocks":[0]}]})",
         {{0, 3}, {2}, {}}, 1, 2, R"({"shopSelected":1,"knifeSelected":2,"datas":[{"unlocks":[0,3]},{"unlocks":[2]},{"unlocks":[]}]})", "page 3 knife 0"},
        {"selection the catalogue lacks", R"({"shopSelected":5,"knifeSelected":1,"datas":[{"unlocks":[0,1]},{"unlocks":[]},{"unlocks":[]}]})",
         {{0, 1}, {}, {}}, 0, 0, R"({"shopSelected":0,"knifeSelected":0,"datas":[{"unlocks":[0,1]},{"unlocks":[]},{"unlocks":[]}]})", "page 5 knife 1"},
        {"missing keys take their defaults", R"({"datas":[{},{"unlocks":[1]}]})",
         {{0}, {1}, {}}, 0, 0, R"({"shopSelected":0,"knifeSelected":0,"datas":[{"unlocks":[0]},{"unlocks":[1]},{"unlocks":[]}]})", ""},
    };
    for (auto& c : cases) {
        ShopConfig::Unload();
        prefs().setString("SHOP", c.doc);
        log::Capture lines;
        ShopConfig& shop = ShopConfig::Instance();
        EXPECT_EQ(unlocked(), c.unlocks) << c.name;
        EXPECT_EQ(shop.shopSelected, c.page) << c.name;
        EXPECT_EQ(shop.indexSelected, c.knife) << c.name;
        ShopConfig::SaveShop();
        EXPECT_EQ(stored(), c.saved) << c.name;
        // The capture is still open during SaveShop(), so a row without an expected warning needs
        // both the load and the save to be silent.
        if (*c.logged) {
            EXPECT_TRUE(lines.contains(log::Level::Warning, c.logged)) << c.name;
        } else {
            EXPECT_TRUE(lines.lines().empty()) << c.name;
        }
    }
}

// One bad value discards the whole document, not just the part that cannot be read: the first text
// names page 1 and knife 2, yet the result is the first-run state with page 0 selected.
TEST_F(Shop, AnUnreadableDocumentIsLoggedWholeAndGivesTheFirstRunState) {
    const char* firstRun = R"({"shopSelected":0,"knifeSelected":0,"datas":[{"unlocks":[0]},{"unlocks":[3]},{"unlocks":[]}]})";
    const char* broken[] = {
        R"({"shopSelected":1,"knifeSelected":2,"datas":[{"unlocks":[0,2)",  // cut short
        R"([0,1,2])",
        R"({"shopSelected":"one","knifeSelected":0,"datas":[]})",
        R"({"shopSelected":0,"knifeSelected":0,"datas":[{"unlocks":["zero"]}]})",
        R"({"shopSelected":0,"knifeSelected":0,"pages":[]})",
        "",
    };
    for (const char* text : broken) {
        ShopConfig::Unload();
        prefs().setString("SHOP", text);
        log::Capture lines;
        ShopConfig& shop = ShopConfig::Instance();
        EXPECT_EQ(stored(), firstRun) << text;
        EXPECT_EQ(unlocked(), (std::vector<std::vector<int>>{{0}, {3}, {}})) << text;
        EXPECT_EQ(shop.shopSelected, 0);
        ASSERT_EQ(lines.lines().size(), 1u) << text;
        EXPECT_EQ(lines.lines()[0].first, log::Level::Error);
        EXPECT_NE(lines.lines()[0].second.find(std::string("Stored text: ") + text), std::string::npos) << lines.lines()[0].second;
    }
    // A later load of a broken document, after the player unlocked more, also returns to the authored flags.
    ShopConfig::Instance().shopDatas[0].configs[5].unLock = true;
    prefs().setInt("SHOP", 7);
    // LoadShop() runs here on the live collection, without Unload(), and the stored value is now
    // an integer. The load therefore has to clear the extra flag on knife 5 of page 0, not merely
    // set the authored ones.
    ShopConfig::LoadShop();
    EXPECT_EQ(unlocked(), (std::vector<std::vector<int>>{{0}, {3}, {}}));
    EXPECT_EQ(stored(), firstRun);
}

TEST_F(Shop, AKnifeAuthoredUnlockedAfterTheFirstSaveStartsLocked) {
    prefs().setString("SHOP", R"({"shopSelected":0,"knifeSelected":0,"datas":[{"unlocks":[0]},{"unlocks":[]},{"unlocks":[]}]})");
    ShopConfig::Instance();
    EXPECT_FALSE(ShopConfig::Instance().shopDatas[1].configs[3].unLock);
}

// The saved document holds only the selection and the unlock positions, so counts of 1 and 0 are
// not kept and the catalogue's 3 comes back. The flag on knife 4 does survive, because page 1 is
// saved as [3,4].
TEST_F(Shop, VideoCountsLoweredInARunReturnAtTheNextStart) {
    ShopConfig::Instance().shopDatas[1].configs[2].value = 1;
    ShopConfig::Instance().shopDatas[1].configs[4].value = 0;
    ShopConfig::Instance().shopDatas[1].configs[4].unLock = true;
    ShopConfig::SaveShop();
    ShopConfig::Unload();
    ShopConfig& shop = ShopConfig::Instance();
    EXPECT_EQ(shop.shopDatas[1].configs[2].value, 3);
    EXPECT_FALSE(shop.shopDatas[1].configs[2].unLock);
    EXPECT_TRUE(shop.shopDatas[1].configs[4].unLock);
}

TEST_F(Shop, SelectItemSetsTheSelectionOnly) {
    ShopConfig& shop = ShopConfig::Instance();
    shop.SelectItem(2, 4);
    EXPECT_EQ(shop.shopSelected, 2);
    EXPECT_EQ(shop.indexSelected, 4);
    EXPECT_EQ(stored(), R"({"shopSelected":0,"knifeSelected":0,"datas":[{"unlocks":[0]},{"unlocks":[3]},{"unlocks":[]}]})")
        << "callers save";
}

TEST_F(Shop, WithoutItsCatalogueTheStoredCollectionIsLeftAlone) {
    const std::string doc = R"({"shopSelected":1,"knifeSelected":2,"datas":[{"unlocks":[0,2]},{"unlocks":[2]}]})";
    for (const char* asset : {"", "{\"shopDatas\": 3}"}) {
        ShopConfig::Unload();
        // SetUp has already written this asset, so this is an overwrite and TempAssets::write()
        // also empties the asset cache; the load could otherwise be served the valid catalogue.
        assets.write("Configs/ShopConfig", asset);
        prefs().setString("SHOP", doc);
        log::Capture lines;
        ShopConfig& shop = ShopConfig::Instance();
        EXPECT_TRUE(shop.shopDatas.empty());
        EXPECT_TRUE(lines.contains(log::Level::Error, "Configs/ShopConfig"));
        // With no pages in memory a save would describe an empty collection, so it must write
        // nothing, or the unlocks [0,2] and [2] would be lost.
        ShopConfig::SaveShop();
        EXPECT_EQ(stored(), doc);
    }
}
