// The XP bar on the real power-up list: the fill from the XP before an award to the XP after it,
// kept within 0 to 1, and one report per show (true at once on a full bar, false 2 s later).
#include <vector>

#include "../gameplay/GameSceneFixture.h"
#include "framework/GUIManager.h"
#include "progression/PowerUpDialog.h"

namespace {

struct XpBarDialogTest : swtest::GameScene {
    sw::XpBarDialog* bar = nullptr;
    std::vector<bool> reports;
    float maxFill = 0;

    void SetUp() override {
        swtest::GameScene::SetUp();
        auto* list = sw::GUIManager::Instance()->ShowDialog<sw::PowerUpDialog>("GUIs/Dialogs/PowerUp/PowerUpDialog");
        ASSERT_NE(list, nullptr);
        bar = list->xpBarDialog.get();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->barImage);
        seconds(2.0f);
    }
    static sw::PowerUpConfigs& track() { return sw::PowerUpConfigs::Instance(); }
    // The boss-defeated screen's use of the bar: a full bar closes the level-up.
    void show() {
        bar->ShowDialog({}, sw::ShowPowerUp([this](bool up) {
            reports.push_back(up);
            if (up) track().UpgradeLevel();
        }));
    }
    void watch(float s) {
        for (int i = 0; i < int(s * 80.0f + 0.5f); ++i) {
            frames(1);
            maxFill = std::max(maxFill, bar->fill());
        }
    }
    std::string level() const { return bar->levelText->text; }
};

TEST_F(XpBarDialogTest, AnAwardShortOfTheThresholdReportsFalseTwoSecondsAfterTheBarStops) {
    track().UpgradePowerUp(40);
    show();
    EXPECT_EQ(bar->fill(), 0.0f) << "from the XP before the award";
    watch(1.5f);
    EXPECT_NEAR(bar->fill(), 0.4f, 1e-4f);
    watch(1.9f);
    EXPECT_TRUE(reports.empty());
    watch(0.2f);
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_EQ(level(), "Level 1");
    watch(3.0f);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(XpBarDialogTest, AnAwardExactlyAtTheThresholdIsAFullBarThatReportsTrueAtOnce) {
    track().UpgradePowerUp(60);
    track().UpgradePowerUp(40);
    ASSERT_EQ(track().expCurrent, 100);
    show();
    EXPECT_NEAR(bar->fill(), 0.6f, 1e-4f) << "the bar starts from the XP before the award";
    watch(1.45f);
    EXPECT_TRUE(reports.empty());
    watch(0.1f);
    ASSERT_EQ(reports, std::vector<bool>{true});
    EXPECT_EQ(level(), "Level 2") << "the label shows the level the report closed";
    EXPECT_EQ(bar->fill(), 0.0f) << "and the bar refills from 0";
    watch(3.0f);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(track().level, 1);
    EXPECT_TRUE(track().configs[0].isUnlock);
    EXPECT_FALSE(track().configs[1].isUnlock);
}

TEST_F(XpBarDialogTest, AnAwardAcrossTwoLevelsReportsBothAndKeepsTheBarWithinOne) {
    track().UpgradePowerUp(350);
    show();
    watch(1.6f);
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_EQ(track().level, 1);
    // 250 carried against 200 for the next level: the next power-up has that level too.
    EXPECT_TRUE(track().configs[1].isUnlock);
    watch(1.1f);
    EXPECT_EQ(reports, (std::vector<bool>{true, true})) << "the refill reaches a second full bar";
    EXPECT_EQ(level(), "Level 3");
    watch(3.0f);
    EXPECT_EQ(reports.size(), 2u) << "a refill short of full reports nothing";
    EXPECT_LE(maxFill, 1.0f);
    EXPECT_EQ(track().level, 2);
    EXPECT_EQ(track().expCurrent, 50);
    EXPECT_NEAR(bar->fill(), 50.0f / 300.0f, 1e-4f);
    EXPECT_TRUE(track().configs[0].isUnlock);
    EXPECT_TRUE(track().configs[1].isUnlock);
    EXPECT_FALSE(track().configs[2].isUnlock) << "two levels, two power-ups, each once";
}

TEST_F(XpBarDialogTest, ABarShownAgainBeforeItsReportReportsOnlyForTheLatestShow) {
    track().UpgradePowerUp(30);
    show();
    watch(2.5f);  // the first show's false report is pending
    show();
    watch(1.5f + 1.9f);
    EXPECT_TRUE(reports.empty()) << "the older pending report was dropped";
    watch(0.2f);
    EXPECT_EQ(reports, std::vector<bool>{false});
    watch(3.0f);
    EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
