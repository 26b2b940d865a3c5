// The power-up list on the real game scene: one entry per power-up, locked covers, the texts,
// the review of an unlocked entry, and a list shown twice.
#include "../gameplay/GameSceneFixture.h"
#include "framework/GUIManager.h"
#include "progression/PowerUpDialog.h"
#include "progression/PowerUpReview.h"

namespace {

constexpr const char* kList = "GUIs/Dialogs/PowerUp/PowerUpDialog";
// The spelling belongs to the key: the review is looked up in dictTempDialog by exactly this text.
constexpr const char* kReview = "GUIs/Dialogs/PowerUp/PowerPreivewDialog";

struct PowerUpDialogTest : swtest::GameScene {
    static sw::PowerUpConfigs& track() { return sw::PowerUpConfigs::Instance(); }
    static sw::PowerUpDialog* open() { return sw::GUIManager::Instance()->ShowDialog<sw::PowerUpDialog>(kList); }
    // Counts panel children that carry a PowerUpItem. Entries marked for removal can still be
    // children for a while, so they are skipped; otherwise a rebuilt list would seem to hold too
    // many.
    static int liveEntries(sw::PowerUpDialog* d) {
        int n = 0;
        for (sw::SceneObject* c : d->panelPower->children()) n += !c->isBeingRemoved() && c->getComponent<sw::PowerUpItem>();
        return n;
    }
};

TEST_F(PowerUpDialogTest, EntriesShowTheirValueOrTheirPlaceOnTheTrack) {
    // Unlock the first two and the video apple, whose value is a number of apples.
    track().configs[0].UpLevel();
    track().configs[1].UpLevel();
    // Searched by type because this test uses the scene's own catalogue, whose order it does not
    // fix for this entry.
    auto video = std::find_if(track().configs.begin(), track().configs.end(),
                              [](auto& c) { return c.type == sw::PowerUpType::VIDEO_APPLE; });
    ASSERT_NE(video, track().configs.end());
    video->UpLevel();
    sw::PowerUpDialog* d = open();
    ASSERT_NE(d, nullptr);
    frames(1);
    ASSERT_EQ(d->powerItem.size(), track().configs.size());
    for (size_t i = 0; i < d->powerItem.size(); ++i) {
        sw::PowerUpItem* item = d->powerItem[i].get();
        const sw::PowerUpConfig& c = track().configs[i];
        EXPECT_EQ(item->index, int(i));
        // Despite its name, panelUnlock is the cover of a locked entry: it is active while
        // isUnlock is false.
        EXPECT_EQ(item->panelUnlock->activeSelf(), !c.isUnlock) << i;
        EXPECT_EQ(item->imgIcon->sprite.path, c.icon.path);
        // Place numbers count from 1, so the entry at index 2 reads "POWER-UP 3". Unlocked entries
        // take the percent sign whatever their value measures.
        std::string want = c.isUnlock ? std::to_string(c.value) + "% " + c.name : "POWER-UP " + std::to_string(i + 1);
        EXPECT_EQ(item->txtName->text, want);
    }
    EXPECT_EQ(d->powerItem[2]->txtName->text, "POWER-UP 3");
    EXPECT_EQ(video->GetTextReview(), std::to_string(video->value) + "% Video Apple");
}

TEST_F(PowerUpDialogTest, OnlyAnUnlockedEntryOpensItsReviewAndTheReviewStopsThrowing) {
    track().configs[0].UpLevel();
    sw::PowerUpDialog* d = open();
    frames(1);
    // Later checks compare against this count, so clicks made while opening the list do not
    // matter.
    const int clicks = buttonClicks();
    d->powerItem[1]->ClickPowerup();
    EXPECT_EQ(sw::GUIManager::Instance()->dictTempDialog.count(kReview), 0u) << "a locked entry opens nothing";
    EXPECT_EQ(buttonClicks(), clicks) << "nor clicks";
    // The button must be active here, or finding it inactive after the review opens would prove
    // nothing.
    ASSERT_TRUE(gpm()->fireBtn->activeSelf());

    d->powerItem[0]->ClickPowerup();
    EXPECT_EQ(buttonClicks(), clicks + 1) << "opening the review clicks";
    auto it = sw::GUIManager::Instance()->dictTempDialog.find(kReview);
    ASSERT_NE(it, sw::GUIManager::Instance()->dictTempDialog.end());
    auto* review = dynamic_cast<sw::PowerUpReview*>(it->second.get());
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->txtName->text, track().configs[0].GetTextReview());
    EXPECT_EQ(review->animation->skeletonData.path, track().configs[0].animation.path);
    EXPECT_FALSE(gpm()->fireBtn->activeSelf()) << "nothing is thrown behind the review";

    // Data that is not a power-up shows the panel and changes nothing.
    std::string text = review->txtName->text;
    // The dialog data can be of any type. A number is no power-up, so the review must skip filling
    // its fields and keep the earlier text.
    review->ShowDialog(42, nullptr);
    EXPECT_EQ(review->txtName->text, text);
    EXPECT_TRUE(review->gameObject()->activeSelf());
}

TEST_F(PowerUpDialogTest, AListShownTwiceHoldsOneEntryPerPowerUp) {
    sw::PowerUpDialog* d = open();
    frames(1);
    d->OnClickClose();
    EXPECT_FALSE(d->gameObject()->activeSelf()) << "the list switches off at once";
    // Two shows with no frame between them, the hardest case for leftovers. The counts below go
    // through d, so reopening must give the same dialog object.
    open();
    open();
    frames(2);
    EXPECT_EQ(liveEntries(d), int(track().configs.size()));
    EXPECT_EQ(d->powerItem.size(), track().configs.size());
}

}  // namespace
