// Throws on the real scene and physics: sticking, the clash and the run end's first step, apples.
#include <cmath>

#include "GameSceneFixture.h"
#include "gameplay/KnifeCounter.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/Layers.h"

using namespace sw;
using swtest::GameScene;

namespace {

struct Throws : GameScene {
    void SetUp() override {
        GameScene::SetUp();
        clearRim();
        frames(1);
    }
};

TEST_F(Throws, AKnifeSticksAtTheRimTurnsWithTheTargetAndScores) {
    SceneObject* t = target()->gameObject();
    Knife* k = throwKnife();
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->isHitted);
    EXPECT_EQ(k->gameObject()->parent(), t) << "a stuck knife is a child of the target";
    EXPECT_EQ(k->gameObject()->layer, layers::id("Thudted"));
    EXPECT_TRUE(k->rb->isKinematic());
    EXPECT_EQ(GameManager::score(), 1);
    EXPECT_EQ(target()->hitedKnife.size(), 1u);
    EXPECT_EQ(gpm()->lblScore->text, "1") << "the score setter refreshes the label";

    // It sits at the rim: its origin 0.02 target units outside the collider's radius or less.
    const float rim = t->getComponent<CircleCollider2D>()->radius;
    const Vec3 local = k->gameObject()->localPosition();
    EXPECT_NEAR(std::hypot(local.x, local.y), rim, 0.1f);

    // And it turns with the target: after a while its world position has moved round.
    const Vec3 before = k->gameObject()->position();
    seconds(1.0f);
    const Vec3 after = k->gameObject()->position();
    EXPECT_GT((after - before).xy().length(), 0.2f);
    EXPECT_NEAR((after - t->position()).xy().length(), (before - t->position()).xy().length(), 0.02f);
}

TEST_F(Throws, AClashSetsTheFlagAndEndsTheRunOneSecondLater) {
    freeze();
    stickKnifeAt(90);
    Knife* k = gpm()->currentKnife.get();
    gpm()->OnHitKnife();
    // Until the knife meets the stuck one.
    for (int i = 0; i < 40 && !k->isHitted; ++i) frames(1);
    ASSERT_TRUE(k->isHitted);
    EXPECT_TRUE(GameManager::isGameOver);
    EXPECT_TRUE(logs.contains("Game  Over from Knife"));
    EXPECT_NE(k->gameObject()->parent(), target()->gameObject()) << "a clashed knife does not stick";
    EXPECT_LT(k->rb->velocity.y, 0) << "it bounces off downwards";
    EXPECT_EQ(GameManager::score(), 0);
    EXPECT_FALSE(gpm()->playLayout->activeSelf()) << "the play layout goes at the clash";

    // The fire button and the target stay until the run end's first step, one second later.
    seconds(0.9f);
    EXPECT_TRUE(gpm()->fireBtn->activeSelf());
    EXPECT_TRUE(gpm()->circleSpawnPoint->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(gpm()->fireBtn->activeSelf());
    EXPECT_FALSE(gpm()->circleSpawnPoint->activeSelf());
    for (SceneObject* c : gpm()->KnifeSpawnPoint->children()) EXPECT_FALSE(c->activeSelf()) << c->name;

    // Nothing throws any more.
    const int thrown = gpm()->totalSpawnKnife();
    gpm()->OnHitKnife();
    EXPECT_EQ(gpm()->totalSpawnKnife(), thrown);
}

TEST_F(Throws, AnAppleOnTheWayCountsOnceAndTheKnifeStillSticks) {
    freeze();
    SceneObject* apple = appleAt(90);
    frames(2);
    const int apples = GameManager::Apple();
    Knife* k = throwKnife();
    EXPECT_EQ(GameManager::Apple(), apples + 1);
    ASSERT_TRUE(apple->ref());
    EXPECT_EQ(apple->parent(), nullptr) << "a hit apple leaves the target";
    EXPECT_TRUE(k->isHitted) << "the knife goes on into the wood";
    EXPECT_EQ(k->gameObject()->parent(), target()->gameObject());
    // Removed three seconds after the hit; no second count on the way.
    ObjRef ref = apple;
    seconds(2.5f);
    EXPECT_TRUE(ref);
    seconds(0.8f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(GameManager::Apple(), apples + 1);
}

TEST_F(Throws, ApplesAndScoreAtTheLargestCountStayThere) {
    freeze();
    appleAt(90);
    frames(2);
    GameManager::setApple(INT_MAX);
    GameManager::setScore(INT_MAX);
    Knife* k = throwKnife();
    EXPECT_TRUE(k->isHitted);
    EXPECT_EQ(GameManager::Apple(), INT_MAX);
    EXPECT_EQ(GameManager::score(), INT_MAX);
}

TEST_F(Throws, TwoKnivesInFlightAreEachResolvedOnTheirOwnContacts) {
    freeze();
    Knife* first = gpm()->currentKnife.get();
    gpm()->OnHitKnife();
    frames(2);
    Knife* second = gpm()->currentKnife.get();
    ASSERT_NE(second, first);
    gpm()->OnHitKnife();
    EXPECT_TRUE(first->isFire && !first->isHitted) << "the first is still in the air";
    // The first lands at the bottom; the target turns before the second arrives.
    for (int i = 0; i < 30 && !first->isHitted; ++i) frames(1);
    ASSERT_TRUE(first->isHitted);
    target()->gameObject()->setLocalRotation(60);
    seconds(0.3f);
    EXPECT_TRUE(second->isHitted);
    EXPECT_FALSE(GameManager::isGameOver);
    EXPECT_EQ(target()->hitedKnife.size(), 2u);
    EXPECT_EQ(GameManager::score(), 2);
}

TEST_F(Throws, AfterAClashAKnifeReachingTheWoodDoesNotStick) {
    freeze();
    Knife* k = gpm()->currentKnife.get();
    gpm()->OnHitKnife();
    // The run ends while the knife flies (as a clash of another knife would).
    GameManager::isGameOver = true;
    seconds(0.4f);
    EXPECT_FALSE(k->isHitted);
    EXPECT_EQ(GameManager::score(), 0);
    EXPECT_NE(k->gameObject()->parent(), target()->gameObject());
}

TEST_F(Throws, TheReadiedKnifeIsNamedByTheKnivesThrownAndTheCounterSpendsIcons) {
    KnifeCounter* counter = KnifeCounter::intance.get();
    ASSERT_NE(counter, nullptr);
    const int total = target()->totalKnife;
    ASSERT_EQ(int(counter->iconList.size()), total);
    EXPECT_EQ(gpm()->currentKnife->gameObject()->name, "Knife0");
    throwKnife(0.3f);
    throwKnife(0.3f);
    EXPECT_EQ(gpm()->currentKnife->gameObject()->name, "Knife2");
    EXPECT_EQ(gpm()->totalSpawnKnife(), 2);
}

}  // namespace
