// Stage numbering, the boss every fifth stage, the play labels and icons, rewards and the rules.
#include <set>

#include "GameSceneFixture.h"
#include "collection/ShopConfig.h"
#include "collection/UnlockKnifeDialog.h"
#include "gameplay/StageCounter.h"
#include "platform/audio/Audio.h"
#include "platform/render/Camera.h"
#include "platform/ui/Automation.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/core/Device.h"
#include "platform/ui/Label.h"

using namespace sw;
using swtest::GameScene;

namespace {

// Drives the stage cycle of a normal run without throwing knives: tests set the stage number or
// call NextLevel directly, then read the labels, icons, target and dialogs. A cycle is four
// ordinary stages and a boss; after the boss come the unlock dialog, the reward and the
// boss-defeated screen, and then fresh icons. The StageRules tests check the plain functions
// behind rewards, effects, sounds and template choice, with fixed seeds where they draw. The last
// tests check the authored scene's contents and a real tap on the fire button.
struct Stages : GameScene {
    // The result can be null or a dialog that is not showing, so callers check activeSelf() as
    // well.
    static UnlockKnifeDialog* unlockDialog() { return world().findObjectOfType<UnlockKnifeDialog>(true); }
    // Icons count from 0 and stages from 1: stage 1 lights icon 0, and the boss is icon 4.
    static Color iconColor(int i) { return gpm()->stageIcons[size_t(i)]->color; }
    static bool iconShown(int i) { return gpm()->stageIcons[size_t(i)]->gameObject()->activeSelf(); }
    // The target breaks: what the break-up calls 0.7 s after the last knife.
    static void clearStage() { gpm()->NextLevel(); }
};

TEST_F(Stages, TheFirstStageStartsACycleOfFiveWithTheFirstIconLit) {
    EXPECT_EQ(GameManager::Stage(), 1);
    EXPECT_EQ(GameManager::score(), 0);
    EXPECT_EQ(gpm()->totalStage, 5);
    std::vector<std::string> names;
    for (SceneObject* c : gpm()->stageCounter->gameObject()->children()) names.push_back(c->name);
    EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "3", "4", "Boss"}));
    ASSERT_EQ(gpm()->stageIcons.size(), 5u);
    EXPECT_EQ(gpm()->lblStage->text, "STAGE 1");
    EXPECT_EQ(gpm()->lblStage->color, gpm()->stageIconNormalColor);
    EXPECT_EQ(iconColor(0), gpm()->stageIconActiveColor);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(iconColor(i), gpm()->stageIconNormalColor) << i;
    EXPECT_FALSE(target()->isBoss);
    EXPECT_EQ(device::targetFrameRate(), 80);
}

TEST_F(Stages, LabelsAndIconsAtStageFourAndAtTheBoss) {
    // Setting the stage refreshes label and icons at once, so no frame is stepped before the
    // checks.
    GameManager::setStage(4);
    EXPECT_EQ(gpm()->lblStage->text, "STAGE 4");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(iconColor(i), gpm()->stageIconActiveColor) << i;
    EXPECT_EQ(iconColor(4), gpm()->stageIconNormalColor);

    // The name has to be in place before the stage is set, because the setter writes it to the
    // label.
    gpm()->currentBossName = "Boss : Barrel";
    GameManager::setStage(5);
    EXPECT_EQ(gpm()->lblStage->text, "Boss : Barrel");
    EXPECT_EQ(gpm()->lblStage->color, gpm()->stageIconActiveColor);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(iconShown(i)) << i;
    EXPECT_TRUE(iconShown(4));
    EXPECT_EQ(iconColor(4), gpm()->stageIconActiveColor);
}

TEST_F(Stages, EveryFifthStageIsABossAfterAnIntroAndThenANewCycle) {
    GameManager::setStage(4);
    clearStage();
    EXPECT_EQ(GameManager::Stage(), 5);
    // The intro: the boss is picked and named at once, and set up two seconds later.
    const std::set<std::string> tiers[3] = {
        {"Barrel", "Shield", "Tree Stump"}, {"Stone Wheel", "Cheese Wheel", "Ship Wheel"}, {"Iron Gear", "Dragon Eye", "Golden Sun"}};
    const float r = gpm()->_randompercent;
    // Both limits are strict: a draw of exactly 0.7 belongs to the middle tier and one of exactly
    // 0.5 to the lowest.
    const int tier = r > 0.7f ? 2 : r > 0.5f ? 1 : 0;
    EXPECT_TRUE(tiers[tier].contains(gpm()->bossName)) << gpm()->bossName << " at " << r;
    EXPECT_EQ(gpm()->lblStage->text, "Boss : " + gpm()->bossName);
    // The two waits bracket the two-second intro: no target after 1.9 s, the boss after 2.1 s.
    seconds(1.9f);
    EXPECT_EQ(target(), nullptr);
    seconds(0.2f);
    ASSERT_NE(target(), nullptr);
    EXPECT_TRUE(target()->isBoss);
    EXPECT_TRUE(target()->gameObject()->activeInHierarchy());

    // Beaten: the stage moves on before the unlock dialog; the reward waits for the dialog.
    const int exp0 = PowerUpConfigs::Instance().expCurrent + 100 * PowerUpConfigs::Instance().level;
    clearStage();
    EXPECT_EQ(GameManager::Stage(), 6);
    UnlockKnifeDialog* dialog = unlockDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->gameObject()->activeSelf()) << "the boss's knife is still to earn";
    EXPECT_EQ(dialog->unlockType.shopType, ShopType::BOSS);
    EXPECT_EQ(dialog->unlockType.bossName, gpm()->bossName);
    // Experience is compared with 100 added per level, so that a level-up does not look like a
    // loss: 90 at level 1 counts 190, and 10 at level 2 counts 210, a gain of 20.
    EXPECT_EQ(PowerUpConfigs::Instance().expCurrent + 100 * PowerUpConfigs::Instance().level, exp0);
    int shownWith = 0;
    // Connected before the dialog closes, because closing it sends the signal. The handler stands
    // in for the boss-defeated screen, which is why the test calls ShowEnd itself.
    auto screen = gpm()->bossDefeated.connect([&](int d) { shownWith = d; });
    dialog->OnClickClose();
    const int base = bossExperience(r, 1);
    const int won = PowerUpConfigs::Instance().expCurrent + 100 * PowerUpConfigs::Instance().level - exp0;
    // The reward may be doubled by a draw, so both results are accepted. For r = 0.6 the base is
    // 40: winning 40 must report 1, and winning 80 must report 2.
    EXPECT_TRUE(won == base || won == 2 * base) << won;
    EXPECT_EQ(shownWith, won / base);

    // The boss-defeated screen closes: a new cycle from fresh icons.
    gpm()->ShowEnd();
    ASSERT_NE(target(), nullptr);
    EXPECT_FALSE(target()->isBoss);
    EXPECT_EQ(gpm()->lblStage->text, "STAGE 6");
    EXPECT_EQ(iconColor(0), gpm()->stageIconActiveColor);
    // The boss stage hid this icon, so being lit is not enough; it must also be active again.
    EXPECT_TRUE(iconShown(0));
}

TEST_F(Stages, ABossWithNoKnifeLeftToEarnLeadsStraightToTheNextCycle) {
    // Unlocking every boss knife takes away the reason for the unlock dialog, whichever boss is
    // named below.
    for (ShopData& page : ShopConfig::Instance().shopDatas)
        if (page.type == ShopType::BOSS)
            for (ShopItemConfig& knife : page.configs) knife.unLock = true;
    GameManager::setStage(5);
    // The jump to stage 5 passes over the end of stage 4, where a boss would be picked, so the
    // name is given by hand.
    gpm()->bossName = "Barrel";
    clearStage();
    EXPECT_EQ(GameManager::Stage(), 6);
    UnlockKnifeDialog* dialog = unlockDialog();
    EXPECT_TRUE(!dialog || !dialog->gameObject()->activeSelf());
    ASSERT_NE(target(), nullptr) << "no unlock and (in this build) no boss-defeated screen: the next cycle starts at once";
    EXPECT_EQ(gpm()->lblStage->text, "STAGE 6");
}

TEST_F(Stages, TheStageCounterStopsAtTheLargestInt) {
    // One more would overflow a signed int, which is undefined behaviour, so the counter has to
    // hold its value.
    GameManager::setStage(INT_MAX);
    clearStage();
    EXPECT_EQ(GameManager::Stage(), INT_MAX);
}

TEST(StageRules, BossExperienceByTier) {
    const struct {
        float draw;
        int doubleXp, exp;
    } cases[] = {{0.9f, 1, 60}, {0.71f, 2, 120}, {0.7f, 1, 40}, {0.6f, 2, 80}, {0.5f, 1, 20}, {0.1f, 2, 40}};
    for (auto& c : cases) EXPECT_EQ(bossExperience(c.draw, c.doubleXp), c.exp) << c.draw << " x" << c.doubleXp;
}

TEST(StageRules, FireEffectByKnifeIndex) {
    const struct {
        int h, entry;
    } cases[] = {{-3, 2}, {0, 2}, {1, 0}, {3, 0}, {4, 1}, {21, 1}, {22, 2}, {63, 2}};
    for (auto& c : cases) EXPECT_EQ(fireEntryForIndex(c.h), c.entry) << c.h;
}

TEST(StageRules, SoundListsNeverPlayTheirLastClipOfSeveral) {
    rnd::seed(5);
    std::set<int> seen;
    // With 300 draws from two indices, missing one of them is practically impossible, so the set
    // shows the whole range. A list of one is the exception and must still give 0.
    for (int i = 0; i < 300; ++i) seen.insert(drawSoundIndex(3));
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(drawSoundIndex(1), 0);
}

TEST(StageRules, TemplatesByStageThenDrawnFromElevenOn) {
    rnd::seed(7);
    // Early stages map straight to stage - 1, so stage 49 takes entry 48 whatever the seed.
    EXPECT_EQ(normalTemplateIndex(1, 60), 0);
    EXPECT_EQ(normalTemplateIndex(49, 60), 48);
    std::set<int> drawn;
    // Stages 51 to 90 run past the 60 templates, so a direct index would leave the list. The draws
    // cover 11 to 58, which is 48 values, and 2000 of them are enough to meet each one.
    for (int i = 0; i < 2000; ++i) drawn.insert(normalTemplateIndex(51 + i % 40, 60));
    EXPECT_EQ(*drawn.begin(), 11);
    EXPECT_EQ(*drawn.rbegin(), 58) << "the last entry is never drawn";
    EXPECT_EQ(drawn.size(), 48u);
}

TEST_F(Stages, TheDebugKeyThrowsTwoKnivesInOneFrame) {
    freeze();
    clearRim();
    input::injectKey(input::Key::D, true);
    frames(1);
    EXPECT_EQ(gpm()->totalSpawnKnife(), 2);
}

TEST_F(Stages, TheAuthoredSceneHasEveryPartOfTheControllerAndEnoughTargets) {
    GamePlayManager* g = gpm();
    EXPECT_GE(g->circleTemplates.size(), 60u);
    for (auto* tier : {&g->BossTemplates, &g->BossRareTemplates, &g->BossLegendTemplates}) {
        EXPECT_GE(tier->size(), 2u);
        for (const Bosses& b : *tier) {
            EXPECT_FALSE(b.Bossname.empty());
            // ASSERT and not EXPECT, because the next line dereferences the template.
            ASSERT_TRUE(b.BossTemplate);
            EXPECT_TRUE(b.BossTemplate.get()->isBoss) << b.Bossname;
        }
    }
    EXPECT_TRUE(g->knifeTemplate && g->AppleTemplate && g->expCircle && g->screenParticle);
    EXPECT_EQ(g->fireTemplate.size(), 3u);
    EXPECT_FALSE(g->gunTemplate.empty());
    EXPECT_TRUE(g->circleSpawnPoint && g->KnifeSpawnPoint && g->fireBtn && g->playLayout && g->stageCounter);
    EXPECT_TRUE(g->lblScore && g->lblStage && g->bgUp && g->bgDown);
    EXPECT_GE(g->bossFightStartSounds.size(), 1u);
    EXPECT_GE(g->bossFightEndSounds.size(), 1u);
    // The difficulty grows: more knives late than early.
    auto knives = [&](int stage) { return g->circleTemplates[size_t(stage - 1)].get()->totalKnife; };
    EXPECT_LE(knives(1), 6);
    EXPECT_GE(knives(48), 10);
    // Stops at 59 so that the highest index read is 58, inside the 60 entries required above.
    for (int s = 2; s <= 59; ++s) {
        // Skips boss stages and the stage after each, since either comparison would involve a boss
        // stage's entry. Stage 7 is compared with 6, but 5 and 6 are not checked.
        if (s % 5 == 0 || (s - 1) % 5 == 0) continue;
        EXPECT_GE(knives(s), knives(s - 1)) << "stage " << s;
    }
}

}  // namespace

namespace {

TEST_F(GameScene, TheFireButtonIsThePlayAreaBelowTheTargetAndThrowsOnATap) {
    // The fixture sets up input but not the interface; hit tests and taps need it installed.
    ui::install();
    freeze();
    clearRim();
    frames(1);
    const SceneObject* fire = gpm()->fireBtn.get();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Vec3 centre = target()->gameObject()->position();
    // About 0.83 world units, so the point below lies some 1.13 under the target's centre, clear
    // of the wood.
    const float radius = 1.19f * 0.7f;
    // Below the target, left, middle and right: the fire button. On the target: not.
    const Vec2 below = cam->worldToScreen({centre.x, centre.y - radius - 0.3f});
    for (Vec2 p : {Vec2{40, 60}, Vec2{360, 300}, Vec2{680, below.y}}) {
        SceneObject* hit = ui::hitAt(p);
        EXPECT_EQ(hit, fire) << p.x << ", " << p.y;
    }
    // The other half of the rule: a point on the target must not reach the button, even though the
    // button surrounds it on the screen below.
    EXPECT_NE(ui::hitAt(cam->worldToScreen(centre.xy())), fire);
    // A tap throws the knife in the hand.
    ui::tapAt({360, 300});
    frames(2);
    EXPECT_EQ(gpm()->totalSpawnKnife(), 1);
}

}  // namespace
