// The collection screen on the real home and game scenes: buying, the random draw, videos, the
// boss and challenge unlocks, the tiles' taps and the shared preview position.
#include "CollectionScene.h"

#include <algorithm>

#include "collection/ShopItem.h"
#include "platform/ui/Automation.h"

using swtest::CollectionScene;
using swtest::runFor;

namespace {

// Both texts are compared with the toasts in full, so they must match the screen's wording letter
// for letter.
constexpr const char* kNotEnough = "Opps! Don't have enough apples";
constexpr const char* kAlready = "It's already unlocked!";

// Starts each test on the home scene with no saved shop and the collection already open. Tests
// that need another start use CollectionScene directly.
struct KnifeShopTest : CollectionScene {
    void SetUp() override {
        open();
        show();
    }
};

TEST_F(KnifeShopTest, OpensOnTheEquippedKnifeWithTheCounterAndPricesOfItsPage) {
    EXPECT_TRUE(screen()->activeInHierarchy());
    EXPECT_EQ(shop()->iShopSelected, 0);
    EXPECT_EQ(shop()->unlockKnifeCounterLbl->text, "1/12");
    EXPECT_EQ(shop()->countUnlockKnivesText->text, "1/12");
    EXPECT_TRUE(shop()->tile(0, 0)->selected());
    EXPECT_EQ(cfg().knifeSelected.path, "Knives/Knife_Default");
    // No clearSounds() has run yet, so the count also covers the scene load and the opening of the
    // screen.
    EXPECT_EQ(started("Sounds/button_click"), 0) << "framing the equipped knife on load is no tap";
    // The apple buttons' first labels show the page's and the previewed knife's prices.
    tapKnife(0, 6);
    EXPECT_EQ(shop()->UnlockRandomPrice, 250);
    EXPECT_EQ(shop()->UnlockPrice, cfg().item(0, 6)->value);
    EXPECT_EQ(shop()->unlockNowBtn->gameObject()->getComponentInChildren<sw::ui::Label>()->text, std::to_string(shop()->UnlockPrice));
}

// applesOverPrice is added to the knife's price to fill the purse: 0 is exactly enough, -1 is one
// apple short.
struct Purchase {
    const char* name;
    int applesOverPrice;
    bool buys;
};

class BuyWithApples : public KnifeShopTest, public ::testing::WithParamInterface<Purchase> {};

TEST_P(BuyWithApples, ExactlyThePriceIsEnoughOneAppleShortIsNot) {
    const Purchase p = GetParam();
    toPage(1);
    // Knife 4 is still locked, so the tap only previews it and sets UnlockPrice, the amount the
    // button asks for.
    tapKnife(1, 4);
    const int price = cfg().item(1, 4)->value;
    ASSERT_EQ(shop()->UnlockPrice, price);
    sw::GameManager::setApple(price + p.applesOverPrice);
    const std::string before = stored();
    clearSounds();
    // Tapped by its scene path rather than by calling UnlockKnife(), so the button's wiring is
    // tested along with the purchase.
    ASSERT_TRUE(sw::ui::tap("HomeScene/Canvas/KnifeShop/ShopUI/Bottom/UnlockApple/UnlockNow"));
    runFor(0.1);
    if (p.buys) {
        EXPECT_EQ(sw::GameManager::Apple(), 0);
        EXPECT_TRUE(unlocked(1, 4));
        EXPECT_EQ(equipped(), std::make_pair(1, 4));
        EXPECT_EQ(cfg().knifeSelected.path, cfg().item(1, 4)->knife.path) << "the next throw uses it";
        // The trailing comma matters: without it, a selected knife 40 would match as well.
        EXPECT_NE(stored().find("{\"shopSelected\":1,\"knifeSelected\":4,"), std::string::npos) << stored();
        EXPECT_EQ(sw::prefs().getInt("Player's Apple"), 0);
        EXPECT_EQ(started("Sounds/unlock"), 1);
        // Page 1 starts with nothing unlocked, since the default knife belongs to page 0; this
        // purchase is the one counted.
        EXPECT_EQ(shop()->unlockKnifeCounterLbl->text, "1/12");
    } else {
        // The purse was filled with price - 1, so this shows that a refused purchase takes
        // nothing.
        EXPECT_EQ(sw::GameManager::Apple(), price - 1);
        EXPECT_FALSE(unlocked(1, 4));
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(toasts(), std::vector<std::string>{kNotEnough});
        EXPECT_EQ(started("Sounds/unlock"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Apples, BuyWithApples,
                         ::testing::Values(Purchase{"ExactPrice", 0, true}, Purchase{"OneShort", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KnifeShopTest, ASecondTapOnTheBuyButtonTakesNoMoreApples) {
    tapKnife(0, 3);
    sw::GameManager::setApple(1000);
    shop()->UnlockKnife();
    const int left = sw::GameManager::Apple();
    EXPECT_EQ(left, 1000 - cfg().item(0, 3)->value);
    // The first purchase leaves knife 3 previewed and unlocked, so this call ends in the
    // already-unlocked message and never reaches the apples.
    shop()->UnlockKnife();
    EXPECT_EQ(sw::GameManager::Apple(), left);
    EXPECT_EQ(toasts(), std::vector<std::string>{kAlready});
}

TEST_F(KnifeShopTest, TilesPreviewLockedKnivesAndEquipUnlockedOnesAndTheConfirmingTapCloses) {
    tapKnife(0, 5);  // locked: framed and previewed, the equipped knife stays
    EXPECT_TRUE(shop()->tile(0, 5)->selected());
    EXPECT_FALSE(shop()->tile(0, 0)->selected()) << "one frame at a time";
    EXPECT_EQ(equipped(), std::make_pair(0, 0));
    EXPECT_TRUE(shop()->selectedKnifeImageLock->gameObject()->activeSelf());
    EXPECT_FALSE(shop()->selectedKnifeImageUnlock->gameObject()->activeSelf());
    EXPECT_FALSE(shop()->knifeBackeffect1->activeSelf());

    // Unlocked in the catalogue instead of bought, because a purchase would equip the knife and
    // leave nothing for the tap to change.
    cfg().item(0, 2)->unLock = true;
    sw::ShopConfig::SaveShop();
    clearSounds();
    tapKnife(0, 2);  // unlocked, not framed: framed, equipped and saved
    EXPECT_EQ(equipped(), std::make_pair(0, 2));
    EXPECT_NE(stored().find("\"knifeSelected\":2"), std::string::npos);
    EXPECT_TRUE(screen()->activeSelf());
    EXPECT_TRUE(shop()->knifeBackeffect1->activeSelf());
    tapKnife(0, 2);  // framed and equipped: the screen closes
    EXPECT_FALSE(screen()->activeSelf());
    EXPECT_EQ(started("Sounds/confirm_click"), 1);
    // Only the two taps on knife 2 count; the tap on locked knife 5 came before clearSounds().
    EXPECT_EQ(started("Sounds/button_click"), 2) << "both taps play the unlocked-knife sound";
}

TEST_F(KnifeShopTest, TheSharedPreviewPositionTakesTheLastKnifeOfASmallerPage) {
    tapKnife(0, 10);
    ASSERT_EQ(shop()->iIndexSelected, 10);
    toPage(2);  // eight knives
    EXPECT_EQ(shop()->iShopSelected, 2);
    // Position 10 does not exist on a page of eight, so it is cut to the last index, 8 - 1 = 7.
    EXPECT_EQ(shop()->iIndexSelected, 7);
    EXPECT_EQ(shop()->UnlockPrice, cfg().item(2, 7)->value) << "the price shown is the knife previewed";
    EXPECT_EQ(shop()->unlockKnifeCounterLbl->text, "0/8");
    // The purse holds exactly the price of knife 7, so ending at 0 proves that this knife was
    // charged and not the one previewed on the earlier page.
    sw::GameManager::setApple(cfg().item(2, 7)->value);
    shop()->UnlockKnife();
    EXPECT_TRUE(unlocked(2, 7));
    EXPECT_EQ(equipped(), std::make_pair(2, 7));
    EXPECT_EQ(sw::GameManager::Apple(), 0);
}

TEST_F(KnifeShopTest, ARandomUnlockHopsOverLockedKnivesOnlyAndTakesTheApplesAtTheEnd) {
    toPage(2);
    // Two locked knives left: 4 hops 0.2 s apart over knives 3 and 6 only.
    for (int k : {0, 1, 2, 4, 5, 7}) cfg().item(2, k)->unLock = true;
    sw::ShopConfig::SaveShop();
    // The seeds vary which knife wins; the checks below hold for either outcome.
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        // The previous round unlocked one of the two, so both are locked again to give every seed
        // the same start.
        for (int k : {3, 6}) cfg().item(2, k)->unLock = false;
        tapKnife(2, 0);  // the frame starts elsewhere, so the first hop always moves it
        sw::rnd::seed(seed);
        // The random unlock on this page costs 900, so 950 leaves the 50 checked after the draw.
        sw::GameManager::setApple(950);
        clearSounds();
        shop()->UnlockRandomKnife();
        ASSERT_TRUE(shop()->unlockingRandom);
        // Four hops 0.2 s apart take about 0.8 s, so 0.5 s is still inside the draw; the second
        // wait brings the time to 1.0 s, past its end.
        runFor(0.5);
        EXPECT_EQ(sw::GameManager::Apple(), 950) << "nothing taken while it hops";
        // Both ways of buying are tried during the draw. A refusal with a message would fail as
        // well, since no toast may appear.
        shop()->UnlockKnife();
        shop()->UnlockRandomKnife();
        EXPECT_TRUE(toasts().empty()) << "taps during the draw do nothing";
        runFor(0.5);
        ASSERT_FALSE(shop()->unlockingRandom);
        EXPECT_EQ(sw::GameManager::Apple(), 50);
        // Comparing two flags for inequality is true only when one is set and the other is not.
        EXPECT_NE(unlocked(2, 3), unlocked(2, 6)) << "exactly one of the two";
        const int won = unlocked(2, 3) ? 3 : 6;
        EXPECT_TRUE(shop()->tile(2, won)->selected()) << "it ends on the knife it unlocks";
        EXPECT_EQ(equipped(), std::make_pair(2, won));
        // Only the first hop is sure to move the frame, as it starts on knife 0; a later one may
        // draw the knife already framed. The count therefore depends on the seed, between one and
        // four.
        EXPECT_GE(started("Sounds/random_hop"), 1);
        EXPECT_LE(started("Sounds/random_hop"), 4);
        EXPECT_EQ(started("Sounds/unlock"), 1);
    }
}

TEST_F(KnifeShopTest, AFinishedPageTurnsItsAppleButtonsOffAndARandomUnlockThereTakesNothing) {
    toPage(2);
    for (int k = 0; k < 7; ++k) cfg().item(2, k)->unLock = true;
    tapKnife(2, 7);
    sw::GameManager::setApple(5000);
    // Seven knives are flagged by hand but the eighth is bought, so the screen itself updates the
    // counter and the buttons, as it would in play.
    shop()->UnlockKnife();
    EXPECT_EQ(shop()->unlockKnifeCounterLbl->text, "8/8");
    EXPECT_FALSE(shop()->unlockNowBtn->interactable);
    EXPECT_FALSE(shop()->unlockRandomBtn->interactable);
    // Read after the purchase, so the comparison below sees only what the random unlock might
    // take.
    const int apples = sw::GameManager::Apple();
    shop()->UnlockRandomKnife();
    EXPECT_FALSE(shop()->unlockingRandom);
    EXPECT_EQ(sw::GameManager::Apple(), apples);
    toPage(1);
    EXPECT_TRUE(shop()->unlockNowBtn->interactable) << "the next page still sells";
}

TEST_F(KnifeShopTest, VideosCountDownToTheUnlockOfTheWatchKnife) {
    toPage(3);
    tapKnife(3, 1);
    ASSERT_EQ(cfg().item(3, 1)->value, 3);
    // The hints for pages 3, 4 and 5 are found in unlockValues under the page's own number.
    sw::UnlockValue& hint = shop()->unlockValues[3];
    EXPECT_TRUE(hint.obj->activeSelf());
    EXPECT_FALSE(shop()->unlockApple->activeSelf());
    EXPECT_TRUE(shop()->unlockKnives->activeSelf());
    EXPECT_EQ(hint.valueText->text, "3");
    const int apples = sw::GameManager::Apple();
    // Stands for one finished video, without showing an ad. Starting from 3, the calls leave 2,
    // then 1, and the third reaches 0 and unlocks the knife.
    shop()->DoneWatchVideoUnlock();
    EXPECT_EQ(hint.valueText->text, "2");
    shop()->DoneWatchVideoUnlock();
    EXPECT_EQ(hint.valueText->text, "1");
    EXPECT_FALSE(unlocked(3, 1));
    shop()->DoneWatchVideoUnlock();
    EXPECT_TRUE(unlocked(3, 1));
    EXPECT_EQ(equipped(), std::make_pair(3, 1));
    EXPECT_EQ(sw::GameManager::Apple(), apples) << "videos cost no apples";
    // Taken after the unlock: one more video must neither push the count to -1 nor change the
    // stored document.
    const std::string saved = stored();
    shop()->DoneWatchVideoUnlock();
    EXPECT_EQ(cfg().item(3, 1)->value, 0) << "a video for an unlocked knife counts nothing";
    EXPECT_EQ(stored(), saved);
}

TEST_F(KnifeShopTest, EachBossWinUnlocksTheNextLockedKnifeOfThatBossOnce) {
    const std::string before = stored();
    EXPECT_FALSE(shop()->UnlockBossKnife("Nobody"));
    EXPECT_FALSE(shop()->UnlockBossKnife("barrel")) << "names compare exactly";
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(shop()->UnlockBossKnife("Barrel"));
    // Page 5 holds the boss knives and page 4 the challenge knives.
    EXPECT_TRUE(unlocked(5, 0));
    EXPECT_EQ(equipped(), std::make_pair(0, 0)) << "a boss unlock does not equip";
    const std::string once = stored();
    EXPECT_FALSE(shop()->UnlockBossKnife("Barrel"));
    EXPECT_EQ(stored(), once);
    EXPECT_TRUE(logs.contains(sw::log::Level::Error, "UNLOCK KNIFES: Barrel"));
    // A legendary boss holds two knives: one per win, in catalogue order.
    EXPECT_TRUE(shop()->UnlockBossKnife("Iron Gear"));
    // Iron Gear owns knives 6 and 7. The first win unlocks 6, the second 7, and the third finds
    // nothing locked and returns false.
    EXPECT_TRUE(unlocked(5, 6));
    EXPECT_FALSE(unlocked(5, 7));
    EXPECT_TRUE(shop()->UnlockBossKnife("Iron Gear"));
    EXPECT_TRUE(unlocked(5, 7));
    EXPECT_FALSE(shop()->UnlockBossKnife("Iron Gear"));
    EXPECT_TRUE(shop()->UnlockChallKnife("Timber Trail"));
    EXPECT_TRUE(unlocked(4, 0));
    EXPECT_FALSE(shop()->UnlockChallKnife("Barrel")) << "a boss's name is no challenge";
}

TEST_F(KnifeShopTest, TheUnlockHintsNameTheBossAndTheChallenge) {
    toPage(5);
    tapKnife(5, 4);
    EXPECT_EQ(shop()->unlockValues[5].valueText->text, "Cheese Wheel");
    EXPECT_TRUE(shop()->unlockValues[5].obj->activeSelf());
    EXPECT_FALSE(shop()->unlockValues[4].obj->activeSelf());
    toPage(4);
    // No tile is tapped here: position 4 carries over from the boss page, so the hint already
    // describes knife 4 of this page.
    EXPECT_EQ(shop()->unlockValues[4].valueText->text, cfg().item(4, 4)->name);
    EXPECT_FALSE(shop()->unlockValues[5].obj->activeSelf());
}

// Built on CollectionScene because the screen has to start closed; KnifeShopTest would have opened
// it already.
TEST_F(CollectionScene, TheHomeKnivesButtonOpensTheCollectionAndTheHomeShowsTheKnifeEquippedThere) {
    open();
    ASSERT_FALSE(screen()->activeSelf());
    ASSERT_TRUE(sw::ui::tap("HomeScene/Canvas/Menu/Bottom/Knives"));
    runFor(0.2);
    ASSERT_TRUE(screen()->activeInHierarchy());
    EXPECT_TRUE(shop()->tile(0, 0)->selected());
    // The flag alone is enough for the tap to equip the knife, and no apples are needed.
    cfg().item(0, 9)->unLock = true;
    tapKnife(0, 9);
    ASSERT_TRUE(sw::ui::tap("HomeScene/Canvas/KnifeShop/ShopUI/Back"));
    runFor(0.2);
    EXPECT_FALSE(screen()->activeSelf());
    sw::SceneObject* picture = sw::world().find("HomeScene/Canvas/Menu");
    ASSERT_NE(picture, nullptr);
    std::vector<sw::ui::Image*> images;
    picture->getComponentsInChildren(images, true);
    const std::string knife = sw::ShopConfig::PictureOf(cfg().item(0, 9)->knife).path;
    // Any image under the menu may show the knife, so the picture can move within the menu without
    // breaking this test.
    EXPECT_TRUE(std::any_of(images.begin(), images.end(), [&](sw::ui::Image* i) { return i->sprite.path == knife; }))
        << "the home screen's picture of the equipped knife";
}

}  // namespace
