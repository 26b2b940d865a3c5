// The gift dialog: the apples go in when it opens, its burst and sound, and it closes itself.
#include "HomeFixture.h"
#include "home/GiftDialog.h"
#include "platform/store/Prefs.h"
#include "profile/GameManager.h"

using namespace sw;

namespace {

struct GiftDialogTest : hometest::HomeTest {
    // Goes through the GUIManager as the game does, so the tests also cover its reuse of a dialog
    // already made for the scene.
    sw::GiftDialog* show(int apples, std::function<void()> callback = {}) {
        return GUIManager::Instance()->ShowDialog<sw::GiftDialog>(sw::GiftDialog::kPath, apples, std::move(callback));
    }
};

TEST_F(GiftDialogTest, CreditsOnOpeningAndClosesItselfTwoSecondsLater) {
    open("ShowcaseHome");
    bool called = false;
    sw::GiftDialog* gift = show(150, [&] { called = true; });
    ASSERT_NE(gift, nullptr);
    // The fixture's player starts with 500 apples, so a gift of 150 makes 650.
    EXPECT_EQ(GameManager::Apple(), 650) << "credited at once, not when it closes";
    // The default of -1 tells a missing entry from a stored one, so this shows that the new count
    // was written at once.
    EXPECT_EQ(sw::prefs().getInt("Player's Apple", -1), 650);
    EXPECT_EQ(gift->txt->text, "+150");
    EXPECT_EQ(starts("Sounds/gift"), 1);
    sw::SceneObject* burst = gift->giftPart.get();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->parent(), gift->panel.get()) << "the burst plays under the panel";
    EXPECT_EQ(gift->txt->gameObject()->localScale().x, 0.0f) << "the text grows from nothing";

    swtest::runFor(0.3);
    EXPECT_FLOAT_EQ(gift->txt->gameObject()->localScale().x, 1.0f) << "full size after transitionTime";
    swtest::runFor(1.5);
    EXPECT_TRUE(gift->gameObject()->activeSelf()) << "still showing at 1.8 s";
    // The three runs add up to 2.1 s, just past the moment at which the dialog closes itself.
    swtest::runFor(0.3);
    EXPECT_FALSE(gift->gameObject()->activeSelf()) << "hidden by itself after 2.0 s";
    EXPECT_FALSE(gift->giftPart) << "the burst went with it";
    EXPECT_FALSE(called) << "the gift dialog never runs a callback";
    EXPECT_EQ(GameManager::Apple(), 650) << "closing credits nothing more";
}

TEST_F(GiftDialogTest, EachShowingOfTheReusedDialogCreditsItsOwnAmount) {
    open("ShowcaseHome");
    GameManager::setApple(0);
    sw::GiftDialog* first = show(50);
    // Waits past the 2.0 s closing, so the second call finds a hidden dialog to show again. The
    // count then rises from 0 to 50 and on to 70, while the text shows only the new 20.
    swtest::runFor(2.2);
    sw::GiftDialog* second = show(20);
    EXPECT_EQ(first, second) << "one clone per scene";
    EXPECT_EQ(GameManager::Apple(), 70);
    EXPECT_EQ(second->txt->text, "+20");
    EXPECT_TRUE(second->giftPart) << "a fresh burst";
    EXPECT_EQ(starts("Sounds/gift"), 2);
}

TEST_F(GiftDialogTest, WithSoundOffTheGiftIsSilentButStillPaid) {
    open("ShowcaseHome");
    // Must come before show(), because the sound starts as the dialog opens.
    GameManager::setSound(false);
    show(100);
    EXPECT_EQ(starts("Sounds/gift"), 0);
    EXPECT_EQ(GameManager::Apple(), 600);
}

}  // namespace
