// The settings dialog: switches that mirror the saved settings, and one social gift per network.
#include "HomeFixture.h"
#include "home/GiftDialog.h"
#include "home/SettingDialog.h"
#include "platform/store/Prefs.h"
#include "profile/GameManager.h"

using namespace sw;

namespace {

// Opens the settings dialog through GUIManager and checks it against the preference store, the
// apple balance, the recorded clicks and the vibration count. The manager hides a closed dialog
// and reuses the same clone, so marks and listeners carry over from one showing to the next.
// Several tests therefore close and show it again to see what is refreshed. A scene has to be open
// before show() is called.
struct SettingDialogTest : hometest::HomeTest {
    sw::SettingDialog* show() {
        sw::SettingDialog* d = GUIManager::Instance()->ShowDialog<sw::SettingDialog>(sw::SettingDialog::kPath);
        swtest::runFor(0.05);
        return d;
    }
    // The order is Facebook, Instagram, Twitter, YouTube; the expected lists in the tests rely on
    // it.
    static std::vector<bool> marks(sw::SettingDialog* d) {
        return {d->txtGiftFB->activeSelf(), d->txtGiftInsta->activeSelf(), d->txtGiftTwitter->activeSelf(),
                d->txtGiftYoutube->activeSelf()};
    }
    // Returns the cached clone even while it is hidden, so callers check activeSelf themselves.
    // Null means that no gift has been shown yet.
    static sw::GiftDialog* giftDialog() {
        auto it = GUIManager::Instance()->dictTempDialog.find(sw::GiftDialog::kPath);
        return it == GUIManager::Instance()->dictTempDialog.end() ? nullptr : dynamic_cast<sw::GiftDialog*>(it->second.get());
    }
};

TEST_F(SettingDialogTest, EachNetworkPaysFiftyApplesOnce) {
    open("ShowcaseHome");
    sw::SettingDialog* d = show();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->panel->localScale().x == 1.0f) << "shown at once, no grow animation";
    EXPECT_EQ(marks(d), (std::vector<bool>{true, true, true, true})) << "a fresh install shows every mark";

    int clicks = starts("Sounds/button_click");
    d->OnClickFB();
    EXPECT_EQ(GameManager::Apple(), 550);
    sw::GiftDialog* gift = giftDialog();
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(gift->gameObject()->activeSelf());
    EXPECT_EQ(gift->txt->text, "+50");
    // The stored word answers whether the gift is still available, so "false" means it has been
    // collected.
    EXPECT_EQ(sw::prefs().getString("FB_Gift", "?"), "false");
    EXPECT_EQ(marks(d), (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(starts("Sounds/button_click"), clicks + 1);

    // Nothing here closes the gift dialog; it goes away by itself within this time. Without the
    // wait, the check below could not tell the old gift from a newly opened one.
    swtest::runFor(2.2);
    d->OnClickFB();
    EXPECT_EQ(GameManager::Apple(), 550) << "a collected network only clicks";
    EXPECT_EQ(starts("Sounds/button_click"), clicks + 2);
    EXPECT_FALSE(gift->gameObject()->activeSelf()) << "and opens no gift";

    d->OnClickClose();
    swtest::runFor(0.1);
    EXPECT_FALSE(d->gameObject()->activeSelf()) << "hidden at once";
    d = show();
    EXPECT_EQ(marks(d), (std::vector<bool>{false, true, true, true})) << "the collected mark stays hidden";
    d->OnClickYoutube();
    d->OnClickInstagram();
    d->OnClickTwitter();
    // The three remaining networks add 50 each to 550.
    EXPECT_EQ(GameManager::Apple(), 700);
    for (const char* key : {"FB_Gift", "Insta_Gift", "Twitter_Gift", "Youtube_Gift"}) EXPECT_EQ(sw::prefs().getString(key), "false") << key;
}

TEST_F(SettingDialogTest, OnlyTheExactValueFalseCountsAsCollected) {
    struct Case {
        const char* stored;
        bool available;
    };
    // Any text other than the exact "false" leaves the gift available, including a different case,
    // a trailing space or an empty string.
    const Case cases[] = {{"false", false}, {"true", true}, {"", true}, {"False", true}, {"false ", true}, {"0", true}};
    open("ShowcaseHome");
    for (const Case& c : cases) {
        sw::prefs().setString("Insta_Gift", c.stored);
        EXPECT_EQ(sw::SettingDialog::OnCheckCollectGift("Insta_Gift"), c.available) << '"' << c.stored << '"';
        sw::SettingDialog* d = show();
        EXPECT_EQ(d->txtGiftInsta->activeSelf(), c.available) << '"' << c.stored << '"';
        d->OnClickClose();
        // The manager reuses the clone: a mark hidden once stays hidden, as on the device.
        d->txtGiftInsta->setActive(true);
    }
    sw::prefs().setInt("Youtube_Gift", 0);
    EXPECT_TRUE(sw::SettingDialog::OnCheckCollectGift("Youtube_Gift")) << "an integer is not the string \"false\"";
}

TEST_F(SettingDialogTest, TheSwitchesMirrorTheSavedSettingsAndAreWiredOncePerShowing) {
    open("ShowcaseHome");
    // The two settings get opposite values, and both are swapped for the second showing, so
    // crossed switches or a leftover state would be noticed.
    GameManager::setSound(false);
    GameManager::setVibration(true);
    sw::SettingDialog* d = show();
    EXPECT_FALSE(d->soundToggle->isOn());
    EXPECT_TRUE(d->vibrationToggle->isOn());
    // Vibration is saved as on, so a switch that reported its initial value would already have
    // buzzed here.
    EXPECT_EQ(starts("Sounds/button_click"), 0) << "setting the switches fires nothing";
    EXPECT_EQ(buzzes, 0);

    d->OnClickClose();
    GameManager::setSound(true);
    GameManager::setVibration(false);
    d = show();
    EXPECT_TRUE(d->soundToggle->isOn()) << "set again from the store at every showing";
    EXPECT_FALSE(d->vibrationToggle->isOn());
    // Both showings use the same clone, so adding listeners without removing the old ones would
    // give a count of 2 and make every flip act twice.
    EXPECT_EQ(d->soundToggle->onValueChanged.count(), 1u) << "listeners removed before they are added";
    EXPECT_EQ(d->vibrationToggle->onValueChanged.count(), 1u);
    EXPECT_EQ(d->leftHandToggle->onValueChanged.count(), 0u);
    EXPECT_EQ(buzzes, 0);

    int clicks = starts("Sounds/button_click");
    flip(d->soundToggle.get());
    EXPECT_FALSE(GameManager::Sound());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(sw::prefs().getInt("GameSound", -1), 0);
    EXPECT_EQ(starts("Sounds/button_click"), clicks) << "switching off gives no sample";
    flip(d->soundToggle.get());
    EXPECT_TRUE(GameManager::Sound());
    EXPECT_EQ(starts("Sounds/button_click"), clicks + 1) << "switching on plays the click once";

    flip(d->vibrationToggle.get());
    EXPECT_TRUE(GameManager::Vibration());
    EXPECT_EQ(buzzes, 1) << "switching vibration on vibrates once";
    flip(d->vibrationToggle.get());
    EXPECT_EQ(sw::prefs().getInt("GameVibration", -1), 0);
    EXPECT_EQ(buzzes, 1);

    bool leftHand = d->leftHandToggle->isOn();
    // No key may be added by the flip, so the number of stored entries is compared before and
    // after it.
    auto before = sw::prefs().entries().size();
    flip(d->leftHandToggle.get());
    EXPECT_NE(d->leftHandToggle->isOn(), leftHand) << "it flips";
    EXPECT_EQ(sw::prefs().entries().size(), before) << "and saves nothing";
}

}  // namespace
