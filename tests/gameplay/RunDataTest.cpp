// The mode and level data of a run: challenge levels built from the catalogue and played to the end.
#include "GameSceneFixture.h"
#include "collection/UnlockKnifeDialog.h"
#include "framework/GUIManager.h"
#include "progression/EndChallengeDialog.h"
#include "gameplay/StageCounter.h"
#include "platform/scene/Template.h"
#include "platform/ui/Label.h"

using namespace sw;
using swtest::GameScene;

namespace {

// Builds small challenges in memory and checks how a run takes its stages from them. The helpers
// make a config whose stages are told apart by their knife counts; GameData picks one level of it,
// JoinGameHelper holds the mode and that data, and the reloaded scene reads them when the run
// starts. The first test checks GameData alone, and the others run the scene. The config has to
// outlive the run, because the data points into it.
CircleData stageOf(int knives) {
    CircleData d;
    d.totalKnife = knives;
    RotationVariation r;
    r.time = 1;
    r.z = 60;
    d.RandomRotation = {r};
    d.RandomLevels = {LevelVariation{}};
    d.RandomLevels[0].applePosibility = 0;
    return d;
}

// A challenge of levels with the given stage counts (each stage k+3 knives).
ChallengeConfig challengeOf(std::vector<int> levels) {
    // The returned config has its template paths and loaded templates in pairs, one for ordinary
    // stages and one for the boss.
    ChallengeConfig c;
    c.name = "Timber Trail";
    c.circle = {"Circles/Circle_01", Template::load("Circles/Circle_01")};
    c.bossCircle = {"Circles/Bosses/Barrel", Template::load("Circles/Bosses/Barrel")};
    for (size_t i = 0; i < levels.size(); ++i) {
        Challenge level;
        level.exp = 30;
        // The knife count marks the stage: a level of three stages asks for 3, 4 and 5 knives,
        // which the tests compare in that order.
        for (int k = 0; k < levels[i]; ++k) level.circles.push_back(stageOf(k + 3));
        c.challenges.push_back(level);
    }
    return c;
}

TEST(GameDataRules, TheLevelPlayedFollowsTheProgressClampedToTheLevels) {
    swtest::freshGame(1);
    ChallengeConfig c = challengeOf({1, 2, 3});
    // Level n has n stages, so the stage count tells which level was picked. With three levels,
    // progress 3 and 9 fall back to index 2 and give 3 stages, while -4 rises to index 0 and gives
    // 1.
    const struct {
        int current;
        size_t stages;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {9, 3}, {-4, 1}};
    for (auto& k : cases) {
        c.current = k.current;
        GameData d(c);
        EXPECT_EQ(d.circles.size(), k.stages) << "current " << k.current;
        EXPECT_EQ(d.config, &c);
        EXPECT_TRUE(d.circle && d.bossCircle);
    }
    c.current = 2;
    GameData a(c), b(c);
    // These are pointer comparisons: GameData refers to the stages inside the config and does not
    // copy them. Changing the level or circle vectors while such data is in use could leave it
    // dangling.
    EXPECT_EQ(a.circles[1], b.circles[1]) << "two data of one challenge share its stages";
    EXPECT_EQ(a.circles[1], &c.challenges[2].circles[1]);
    // With no levels there is no index to clamp to, so the stage list must come out empty.
    ChallengeConfig empty;
    EXPECT_TRUE(GameData(empty).circles.empty());
}

struct ChallengeRun : GameScene {
    // A member and not a local of play(), since the selected challenge and the run's data point to
    // it until the test ends.
    ChallengeConfig config;

    // The fixture has already loaded a scene, so the challenge is selected and joined first and
    // the scene is then loaded again to pick it up. The config must be filled before GameData is
    // built from it. A failed ASSERT here leaves just this helper, not the calling test.
    void play(std::vector<int> levels) {
        config = challengeOf(std::move(levels));
        ChallengeConfigs::Instance().challengeSelected = &config;
        JoinGameHelper::Instance()->JoinGame(GameMode::Challenge, GameData(config));
        ASSERT_TRUE(scenes::loadNow("GameScene"));
        seconds(0.5f);
        ASSERT_NE(gpm(), nullptr);
    }
    void TearDown() override {
        // The selection points to this fixture's config, so it is cleared before the fixture is
        // destroyed.
        ChallengeConfigs::Instance().challengeSelected = nullptr;
        GameScene::TearDown();
    }
    // The current target breaks and, after the delays (the boss intro before the last stage),
    // the next one is set up.
    void breakTarget() {
        gpm()->NextLevel();
        // Long enough for the two-second boss intro, with 0.2 s to spare.
        seconds(2.2f);
    }
};

TEST_F(ChallengeRun, ALevelUsesItsCircleForEveryStageButTheLastThenItsBoss) {
    play({3});
    EXPECT_EQ(gpm()->totalStage, 3);
    EXPECT_EQ(gpm()->stageCounter->gameObject()->childCount(), 3);
    std::vector<bool> boss;
    std::vector<int> knives;
    for (int stage = 1; stage <= 3; ++stage) {
        ASSERT_NE(target(), nullptr) << "stage " << stage;
        boss.push_back(target()->isBoss);
        knives.push_back(target()->totalKnife);
        EXPECT_EQ(GameManager::Stage(), stage);
        // The third stage is left standing, because ending the level has its own checks below.
        if (stage < 3) breakTarget();
    }
    EXPECT_EQ(boss, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(knives, (std::vector<int>{3, 4, 5})) << "each stage takes its own description";
    EXPECT_EQ(gpm()->lblStage->text, "") << "a challenge boss has no name on the label";

    // The last stage: the stage stays, the level is over; the challenge's knife, still to earn,
    // is shown first, and the level-cleared screen comes when that dialog closes.
    gpm()->NextLevel();
    EXPECT_EQ(GameManager::Stage(), 3);
    EXPECT_TRUE(logs.contains(log::Level::Error, "END CHALLENGE"));
    auto& cache = GUIManager::Instance()->dictTempDialog;
    // The cache is keyed by dialog path. Finding no entry here and one after the close proves the
    // order of the two dialogs.
    EXPECT_EQ(cache.count("GUIs/Dialogs/Challenge/EndChallengeDialog"), 0u);
    auto unlock = cache.find("GUIs/Dialogs/Shop/UnlockKnifeDialog");
    ASSERT_NE(unlock, cache.end());
    auto* earned = dynamic_cast<UnlockKnifeDialog*>(unlock->second.get());
    ASSERT_NE(earned, nullptr);
    EXPECT_EQ(earned->unlockType.shopType, ShopType::CHALL);
    EXPECT_EQ(earned->unlockType.bossName, "Timber Trail");
    // Closing the dialog is what opens the next screen, so no frames are stepped in between.
    earned->OnClickClose();
    auto it = cache.find("GUIs/Dialogs/Challenge/EndChallengeDialog");
    ASSERT_NE(it, cache.end()) << "the level-cleared screen opens by path";
    auto* cleared = dynamic_cast<EndChallengeDialog*>(it->second.get());
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(cleared->config, &config);
    EXPECT_TRUE(cleared->gameObject()->activeSelf());
    EXPECT_FALSE(gpm()->circleSpawnPoint->activeSelf()) << "no target behind it";
    EXPECT_FALSE(gpm()->fireBtn->activeSelf());
}

TEST_F(ChallengeRun, AOneStageLevelIsABossAtOnceWithAnEmptyLabel) {
    play({1});
    ASSERT_NE(target(), nullptr);
    EXPECT_TRUE(target()->isBoss);
    EXPECT_EQ(gpm()->totalStage, 1);
    std::vector<std::string> names;
    for (SceneObject* c : gpm()->stageCounter->gameObject()->children()) names.push_back(c->name);
    // With a single stage the first is also the last, so the counter holds the boss icon and no
    // numbered ones.
    EXPECT_EQ(names, std::vector<std::string>{"Boss"});
    EXPECT_EQ(gpm()->lblStage->text, "");
    EXPECT_TRUE(logs.contains(log::Level::Error, "Challenge"));
}

TEST_F(ChallengeRun, ModeAndDataOutliveARestartAndNormalModeHasNoStages) {
    play({2});
    JoinGameHelper* join = JoinGameHelper::Instance();
    ASSERT_NE(join->GetCircles(), nullptr);
    // Nothing is joined again before this load, so the two stages counted below can come just from
    // what the helper kept.
    ASSERT_TRUE(scenes::loadNow("GameScene"));
    seconds(0.5f);
    EXPECT_EQ(JoinGameHelper::Instance()->Mode, GameMode::Challenge);
    EXPECT_EQ(gpm()->totalStage, 2);

    // Just the mode changes and the data stays in place. Null stages beside non-null data show
    // that the mode is what decides.
    JoinGameHelper::Instance()->Mode = GameMode::Normal;
    EXPECT_EQ(JoinGameHelper::Instance()->GetCircles(), nullptr) << "normal mode has no stages, data or not";
    EXPECT_NE(JoinGameHelper::Instance()->GetCircleData(), nullptr);
    EXPECT_EQ(JoinGameHelper::Instance()->GetChallengeCircle(0), nullptr);
}

TEST_F(GameScene, AChallengeWithoutLevelDataPlacesNoTarget) {
    // Challenge mode with no data is the failing input: the scene still loads, but the controller
    // logs an error and leaves the current target null, so code using it must allow for that.
    JoinGameHelper::Instance()->JoinGame(GameMode::Challenge, std::nullopt);
    ASSERT_TRUE(scenes::loadNow("GameScene"));
    seconds(0.5f);
    EXPECT_TRUE(logs.contains(log::Level::Error, "CIRCLE DATA CHALLENGE IS NULL"));
    EXPECT_EQ(target(), nullptr);
}

TEST_F(GameScene, JoiningAnUnknownChallengeChangesNothing) {
    JoinGameHelper* join = JoinGameHelper::Instance();
    join->JoinChallenge(9999);
    EXPECT_EQ(join->Mode, GameMode::Normal);
    EXPECT_EQ(join->GetCircleData(), nullptr);
    // The id is stored even when no challenge matches it, so it alone does not tell that a
    // challenge was joined; mode and data do.
    EXPECT_EQ(join->id, 9999);
    EXPECT_FALSE(scenes::loading());
}

}  // namespace
