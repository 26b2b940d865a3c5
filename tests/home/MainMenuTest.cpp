// The home screen on the game's assets: the gift button's countdown and claim under a fake
// clock, the best results, the selected knife, the screens it opens, the back key and the keys.
#include "HomeFixture.h"
#include "collection/ShopConfig.h"
#include "gameplay/Knife.h"
#include "home/GiftDialog.h"
#include "home/MainMenu.h"
#include "home/SettingDialog.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/World.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Automation.h"
#include "platform/ui/Focus.h"
#include "profile/GameManager.h"
#include "progression/PowerUpConfigs.h"

using namespace sw;

namespace {

using namespace std::chrono;
using hometest::HomeTest;
// Loads the real home scene for each test and drives its menu by taps, injected keys and direct
// calls, then checks labels, dialogs, saved values and recorded sounds. Time comes from two
// sources: the fake clock decides when the gift is due, while swtest::runFor runs the engine so
// that labels refresh and dialogs appear. A test that needs a countdown to move must therefore
// advance the clock first and run frames after it. The saved profile, the shop and the power-up
// catalogue are shared state, so the fixture unloads both catalogues around each test.
constexpr const char* kMenu = "HomeScene/Canvas/Menu";
// 2026-06-01 12:00:00 UTC, two hours east of UTC.
constexpr double kUtc = 1780315200.0;

// Adds a fixed clock and fresh catalogues to the home fixture. TearDown undoes its own part before
// the base stops the engine, the reverse order of SetUp.
struct MainMenuTest : HomeTest {
    void SetUp() override {
        HomeTest::SetUp();
        sw::clock::setFake(kUtc, 7200);
        // Tests write into these shared catalogues, as setGiftBonus does, so they are dropped here
        // and again in TearDown to keep one test's numbers out of the next.
        sw::ShopConfig::Unload();
        sw::PowerUpConfigs::Unload();
    }
    void TearDown() override {
        sw::clock::clearFake();
        sw::ShopConfig::Unload();
        sw::PowerUpConfigs::Unload();
        HomeTest::TearDown();
    }
    // A failed load ends only open(), because a gtest ASSERT returns from the function it stands
    // in. The result can then be null, and the caller has to check it where that matters. Each
    // call loads the scene again, so pointers from an earlier call must not be used afterwards.
    sw::MainMenu* home() {
        open("HomeScene");
        return sw::MainMenu::intance.get();
    }
    static std::string giftText(sw::MainMenu* m) { return m->giftLable->text; }
    static bool giftPressable(sw::MainMenu* m) { return m->giftButton->isInteractable(); }
    // Changes the catalogue entry in memory, so it has to run before the claim that should use it.
    // FAIL needs a void function and leaves only this helper, so the test itself runs on.
    static void setGiftBonus(int percent) {
        for (sw::PowerUpConfig& c : sw::PowerUpConfigs::Instance().configs)
            if (c.type == sw::PowerUpType::GIFT_APPLE) {
                c.value0 = percent;
                c.value = 0;
                return;
            }
        FAIL() << "no gift-apple power-up in the catalogue";
    }
    // Press and release are both queued before frames run, so the game sees one short key stroke
    // and no held key.
    static void key(sw::input::Key k) {
        sw::input::injectKey(k, true);
        sw::input::injectKey(k, false);
        swtest::runFor(0.05);
    }
    // Uses find, because indexing the map would add an entry for a dialog that was never shown.
    // Hidden dialogs stay in the cache, so an entry counts as open only while its object is
    // active; otherwise the result is null.
    static BaseDialog* openDialog(const std::string& path) {
        auto& cache = GUIManager::Instance()->dictTempDialog;
        auto it = cache.find(path);
        BaseDialog* d = it == cache.end() ? nullptr : it->second.get();
        return d && d->gameObject()->activeSelf() ? d : nullptr;
    }
};

// Whole days are dropped, so 25 hours reads 01:00:00, and fractions of a second are cut off
// instead of rounded: one millisecond under five hours reads 04:59:59.
TEST(MainMenuFormat, TheCountdownShowsHoursOfTheDayMinutesAndSeconds) {
    struct Case {
        GameManager::TimeSpan left;
        const char* shown;
    };
    const Case cases[] = {
        {hours(1) + minutes(2) + seconds(3), "01:02:03"},
        {hours(25), "01:00:00"},
        {hours(5), "05:00:00"},
        {hours(5) - milliseconds(1), "04:59:59"},
        {seconds(59), "00:00:59"},
        {hours(23) + minutes(59) + seconds(59), "23:59:59"},
    };
    for (const Case& c : cases) EXPECT_EQ(sw::MainMenu::FormatTimeLeft(c.left), c.shown);
}

// The bonus is cut to a whole number before it is added: 199 x 33 / 100 is 65.67, so 65 is added
// and the gift is 264.
TEST(MainMenuFormat, TheGiftIsTheBaseRaisedByTheTruncatedPercentage) {
    EXPECT_EQ(sw::MainMenu::GiftCount(101, 0), 101);
    EXPECT_EQ(sw::MainMenu::GiftCount(101, 50), 151) << "50 x 101 / 100 = 50, truncated";
    EXPECT_EQ(sw::MainMenu::GiftCount(199, 33), 264);
    EXPECT_EQ(sw::MainMenu::GiftCount(100, 100), 200);
}

TEST_F(MainMenuTest, AFreshPlayerFindsTheGiftDueAndBlinking) {
    GameManager::setHighStage(12);
    GameManager::setHighScore(240);
    sw::MainMenu* m = home();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->stageText->text, "STAGE 12");
    EXPECT_EQ(m->scoreText->text, "SCORE 240");
    EXPECT_EQ(giftText(m), "READY!");
    EXPECT_TRUE(giftPressable(m));
    float lowest = 1.0f;
    // The label's alpha keeps changing, so a single reading could miss the low point. 48 frames of
    // 1/60 s cover 0.8 s, and the smallest value is kept.
    for (int i = 0; i < 48; ++i) {
        swtest::runFor(1.0 / 60);
        lowest = std::min(lowest, m->giftLableCanvasGroup->alpha());
    }
    EXPECT_LT(lowest, 0.1f) << "the label fades out within the second";
    swtest::runFor(0.5);
    // A tolerance of 0.5 around 0.5 only requires that alpha stays between 0 and 1, wherever the
    // blink happens to be.
    EXPECT_NEAR(m->giftLableCanvasGroup->alpha(), 0.5f, 0.5f);
    EXPECT_FALSE(sw::prefs().hasKey("LastBonusTime")) << "reading the timer writes nothing";
}

TEST_F(MainMenuTest, ClaimingPaysTheShownAmountAndStartsTheCountdownAtOnce) {
    sw::MainMenu* m = home();
    // The upper bound is exclusive, so the range 101 to 102 leaves 101 as the only possible draw
    // and makes the payment exact.
    m->minGiftApple = 101;
    m->maxGiftApple = 102;
    setGiftBonus(50);
    ASSERT_TRUE(sw::ui::tap(std::string(kMenu) + "/Bottom/Gift"));
    // A single frame is enough for the tap to take effect, and the fake clock stands still
    // meanwhile, so the full five hours are still shown.
    sw::engine::frame(swtest::kSceneDt);
    EXPECT_EQ(GameManager::Apple(), 651) << "500 + 101 + 50";
    auto* gift = dynamic_cast<sw::GiftDialog*>(openDialog(sw::GiftDialog::kPath));
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->txt->text, "+151");
    EXPECT_EQ(giftText(m), "05:00:00") << "the clock has not moved since the claim";
    EXPECT_FALSE(giftPressable(m));
    EXPECT_EQ(GameManager::NextGiftTime() - GameManager::Now(), minutes(300));

    // Half a second off five hours leaves 04:59:59.5, which is cut to 04:59:59. The second of
    // frames after it only refreshes the label; had it moved the clock as well, the label would
    // read 04:59:58.
    sw::clock::advance(0.5);
    swtest::runFor(1.0);
    EXPECT_EQ(giftText(m), "04:59:59");
    EXPECT_EQ(GameManager::Apple(), 651) << "a tap on the waiting button pays nothing";

    sw::clock::advance(5 * 3600.0);
    swtest::runFor(1.0);
    EXPECT_EQ(giftText(m), "READY!") << "due again once the clock passes the saved time";
    EXPECT_TRUE(giftPressable(m));
}

TEST_F(MainMenuTest, WithoutThePowerUpTheGiftIsTheBaseDrawn) {
    sw::MainMenu* m = home();
    setGiftBonus(0);
    for (int draw = 0; draw < 20; ++draw) {
        int before = GameManager::Apple();
        // Each claim moves the next gift five hours on, so the gift is made due again before every
        // draw.
        GameManager::setNextGiftTime(GameManager::Now());
        m->OnGiftClick();
        int paid = GameManager::Apple() - before;
        // The draw is random, so only its range is checked: the minimum may be paid, the maximum
        // may not. The dialog must show the same amount that reached the balance.
        EXPECT_GE(paid, m->minGiftApple);
        EXPECT_LT(paid, m->maxGiftApple);
        EXPECT_EQ(dynamic_cast<sw::GiftDialog*>(openDialog(sw::GiftDialog::kPath))->txt->text, "+" + std::to_string(paid));
    }
}

TEST_F(MainMenuTest, TheCountdownFollowsTheSavedTimeAcrossAScreenReload) {
    GameManager::setNextGiftTime(GameManager::Now() + hours(1) + minutes(2) + seconds(3));
    sw::MainMenu* m = home();
    EXPECT_EQ(giftText(m), "01:02:03");
    EXPECT_FALSE(giftPressable(m));
    GameManager::setNextGiftTime(GameManager::Now() + hours(25));
    swtest::runFor(1.0);
    EXPECT_EQ(giftText(m), "01:00:00") << "read again at every refresh";
    // The offset goes from two hours east to five hours west while the instant stays the same. A
    // saved time kept as local time would shift the countdown by seven hours.
    sw::clock::setFakeOffset(-5 * 3600);
    m = home();
    EXPECT_EQ(giftText(m), "01:00:00") << "the same instant after a change of time zone";
}

TEST_F(MainMenuTest, TheSelectedKnifeIsTheCataloguesPicture) {
    sw::ShopConfig& shop = sw::ShopConfig::Instance();
    const sw::ShopItemConfig* other = shop.item(0, 3);
    ASSERT_NE(other, nullptr);
    shop.shopSelected = 0;
    shop.indexSelected = 3;
    // The collection screen equips what the store holds.
    sw::ShopConfig::SaveShop();
    sw::MainMenu* m = home();
    const sw::SpriteRenderer* picture = other->knife.get()->gun->getComponent<sw::SpriteRenderer>();
    EXPECT_EQ(m->selectedKnifeImage->sprite.path, picture->sprite.path);
    EXPECT_NE(picture->sprite.path, "Sprites/Knives/knife_default") << "a knife other than the first";
}

TEST_F(MainMenuTest, TheMenuButtonsOpenTheirScreens) {
    sw::MainMenu* m = home();
    const std::string menu = kMenu;
    ASSERT_TRUE(m->challengeDialog) << "the list placed in the home screen";
    EXPECT_FALSE(m->challengeDialog->gameObject()->activeSelf());
    // Recorded sounds add up over the test, so the count before the tap is the base for the
    // comparison.
    const int clicks = starts("Sounds/button_click");
    ASSERT_TRUE(sw::ui::tap(menu + "/Bottom/Challenges"));
    swtest::runFor(0.05);
    // This dialog is part of the scene and is not in the manager's cache, so openDialog could not
    // find it; its own object is checked.
    EXPECT_TRUE(m->challengeDialog->gameObject()->activeSelf()) << "opened directly, not through the manager";
    EXPECT_EQ(starts("Sounds/button_click"), clicks + 1) << "clicks like the other menu buttons";
    m->challengeDialog->OnClickClose();
    swtest::runFor(0.1);

    ASSERT_TRUE(sw::ui::tap(menu + "/Settings"));
    swtest::runFor(0.05);
    auto* settings = dynamic_cast<sw::SettingDialog*>(openDialog(sw::SettingDialog::kPath));
    ASSERT_NE(settings, nullptr);
    settings->OnClickClose();
    swtest::runFor(0.05);

    ASSERT_TRUE(sw::ui::tap(menu + "/Rate"));
    swtest::runFor(0.05);
    ASSERT_FALSE(sw::device::openedUrls().empty());
    EXPECT_EQ(sw::device::openedUrls().back(), "https://play.google.com/store/apps/details?id=com.spinwood.game");

    ASSERT_TRUE(sw::ui::tap(menu + "/Bottom/PowerUps"));
    swtest::runFor(0.5);
    EXPECT_NE(openDialog("GUIs/Dialogs/PowerUp/PowerUpDialog"), nullptr);
}

TEST_F(MainMenuTest, WipingTheProgressAsksFirst) {
    sw::MainMenu* m = home();
    // The reference turns false once its object is destroyed, which later tells a reloaded home
    // screen from the old one.
    Ref<sw::MainMenu> first(m);
    GameManager::setApple(1234);
    GameManager::setHighScore(99);
    m->ClearPlayPref();
    swtest::runFor(0.5);
    EXPECT_EQ(GameManager::Apple(), 1234) << "nothing goes before the answer";
    ASSERT_TRUE(sw::ui::tap("HomeScene/Canvas/PopupPanel/MessageBox(Clone)/Panel/Cancel"));
    swtest::runFor(0.5);
    EXPECT_EQ(GameManager::HighScore(), 99) << "cancel keeps everything";

    m->ClearPlayPref();
    swtest::runFor(0.5);
    ASSERT_TRUE(sw::ui::tap("HomeScene/Canvas/PopupPanel/MessageBox(Clone)/Panel/Yes"));
    swtest::runFor(0.05);
    EXPECT_TRUE(sw::prefs().entries().empty()) << "every key deleted";
    // With every key gone the balance falls back to its starting value of 500, not to zero.
    EXPECT_EQ(GameManager::Apple(), 500);
    swtest::runFor(1.5);
    ASSERT_NE(sw::MainMenu::intance.get(), nullptr);
    EXPECT_FALSE(first) << "the home screen shown afresh";
    EXPECT_EQ(sw::MainMenu::intance->scoreText->text, "SCORE 0");
}

TEST_F(MainMenuTest, TheBackKeyQuitsOnASecondPressAlsoOverADialog) {
    home();
    ASSERT_TRUE(sw::ui::tap(std::string(kMenu) + "/Settings"));
    swtest::runFor(0.1);
    ASSERT_NE(openDialog(sw::SettingDialog::kPath), nullptr);
    // Clears any earlier request, so that the flag read below can only come from these key
    // presses.
    sw::device::resetQuit();
    key(sw::input::Key::Escape);
    EXPECT_FALSE(sw::device::quitRequested()) << "the first press only warns";
    EXPECT_NE(openDialog(sw::SettingDialog::kPath), nullptr) << "and leaves the dialog open";
    swtest::runFor(1.0);
    key(sw::input::Key::Escape);
    EXPECT_TRUE(sw::device::quitRequested());
    sw::device::resetQuit();
}

TEST_F(MainMenuTest, TheKeyboardReachesTheDialogsControlsOnly) {
    home();
    key(sw::input::Key::Tab);
    ASSERT_NE(sw::ui::focused(), nullptr);
    EXPECT_EQ(sw::ui::focused()->gameObject()->path(), std::string(kMenu) + "/Rate") << "the top row first";
    key(sw::input::Key::Right);
    key(sw::input::Key::Enter);
    auto* settings = dynamic_cast<sw::SettingDialog*>(openDialog(sw::SettingDialog::kPath));
    ASSERT_NE(settings, nullptr) << "Enter pressed the settings button";
    // Forces the saved sound on, so the false at the end can only come from the Space press.
    GameManager::setSound(true);
    // Twelve steps give the focus ample chance to leave the dialog; each stop must still be a
    // child of it, not a menu button behind it.
    for (int i = 0; i < 12; ++i) {
        key(sw::input::Key::Tab);
        sw::ui::Selectable* f = sw::ui::focused();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->gameObject()->isChildOf(settings->gameObject())) << f->gameObject()->path();
    }
    sw::ui::setFocus(settings->soundToggle.get());
    key(sw::input::Key::Space);
    EXPECT_FALSE(GameManager::Sound()) << "Space flipped the focused sound switch";
}

}  // namespace
