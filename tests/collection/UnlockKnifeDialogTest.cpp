// The unlock dialog after a boss or a challenge, through the run's own end of a boss fight on the
// game scene: shown only for a knife still to earn, equip or close, the callback once.
#include "CollectionScene.h"

#include "collection/UnlockKnifeDialog.h"
#include "framework/GUIManager.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/Knife.h"
#include "platform/render/SpriteRenderer.h"

using swtest::CollectionScene;
using swtest::runFor;

namespace {

struct UnlockKnifeDialogTest : CollectionScene {
    void SetUp() override {
        open("GameScene");
        ASSERT_TRUE(sw::GamePlayManager::instance);
    }
    static sw::UnlockKnifeDialog* dialog() { return sw::world().findObjectOfType<sw::UnlockKnifeDialog>(true); }
    // The boss fight against `boss` ends as the run ends it.
    static void beat(const std::string& boss) {
        sw::GamePlayManager::instance->bossName = boss;
        sw::GamePlayManager::instance->OnBossFightEnd();
        runFor(0.4);
    }
};

TEST_F(UnlockKnifeDialogTest, ABossWinShowsItsKnifeAndCloseKeepsTheEquippedKnife) {
    clearSounds();
    beat("Shield");
    sw::UnlockKnifeDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->gameObject()->activeInHierarchy());
    EXPECT_EQ(d->bossText->text, "Shield");
    const sw::Knife* knife = cfg().item(5, 1)->knife.get();
    EXPECT_EQ(d->knifeImage->sprite, knife->sprRend->sprite) << "the picture of the knife earned";
    EXPECT_TRUE(unlocked(5, 1)) << "the run unlocks it while the dialog shows";
    auto winSounds = [] { return started("Sounds/boss_win_1") + started("Sounds/boss_win_2") + started("Sounds/boss_win_3"); };
    EXPECT_EQ(winSounds(), 0) << "the reward step waits for the dialog";
    d->OnClickClose();
    runFor(0.4);
    EXPECT_FALSE(d->gameObject()->activeSelf());
    EXPECT_EQ(equipped(), std::make_pair(0, 0));
    EXPECT_EQ(winSounds(), 1) << "then runs once";
    d->OnClickClose();
    EXPECT_EQ(winSounds(), 1);
}

TEST_F(UnlockKnifeDialogTest, PickEquipsTheEarnedKnifeForTheNextThrows) {
    beat("Golden Sun");
    sw::UnlockKnifeDialog* d = dialog();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->gameObject()->activeSelf());
    int ran = 0;
    d->CallBack = [&ran] { ++ran; };
    d->OnClickPick();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(equipped(), std::make_pair(5, 10));
    EXPECT_NE(stored().find("\"shopSelected\":5,\"knifeSelected\":10"), std::string::npos) << stored();
    EXPECT_EQ(cfg().knifeSelected.path, "Knives/GoldenSun");
}

TEST_F(UnlockKnifeDialogTest, NoKnifeLeftToEarnShowsNothingAndTheRunGoesOnAtOnce) {
    cfg().item(5, 0)->unLock = true;
    sw::ShopConfig::SaveShop();
    const std::string before = stored();
    beat("Barrel");
    sw::UnlockKnifeDialog* d = dialog();
    ASSERT_NE(d, nullptr) << "the dialog was opened";
    EXPECT_FALSE(d->gameObject()->activeSelf());
    EXPECT_FALSE(d->CallBack);
    EXPECT_EQ(stored(), before);
    // A challenge of that name has no knife either.
    int ran = 0;
    d->ShowDialog(sw::UnlockKnifeType{sw::ShopType::CHALL, "Barrel"}, [&ran] { ++ran; });
    EXPECT_FALSE(d->gameObject()->activeSelf());
    EXPECT_EQ(ran, 0);
}

}  // namespace
