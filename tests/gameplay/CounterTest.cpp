// The knife counter's icons and the stage counter's icons, on the play screen of the game scene.
#include "GameSceneFixture.h"
#include "gameplay/KnifeCounter.h"
#include "gameplay/StageCounter.h"
#include "platform/ui/Image.h"

using namespace sw;
using swtest::GameScene;

namespace {

// Checks the two icon rows on the play screen of the loaded game scene. The knife counter is
// judged by the tint of the icons in its list, the stage counter by the names and order of its
// child objects. The last test ties the knife counter to the throw logic, where knives made ahead
// are taken from a list and the icon total stays the same.
struct Counters : GameScene {
    static KnifeCounter* knives() { return KnifeCounter::intance.get(); }
    static Color tintOf(const ObjRef& icon) { return icon->getComponent<ui::Image>()->color; }
    static std::vector<std::string> stageNames() {
        std::vector<std::string> n;
        for (SceneObject* c : gpm()->stageCounter->gameObject()->children()) n.push_back(c->name);
        return n;
    }
};

TEST_F(Counters, SevenKnivesSpendFromTheFirstIcon) {
    KnifeCounter* k = knives();
    ASSERT_NE(k, nullptr);
    k->setUpCounter(7);
    ASSERT_EQ(k->iconList.size(), 7u);
    for (const ObjRef& icon : k->iconList) EXPECT_EQ(tintOf(icon), k->activeColor);
    // Three spent knives change icons 0 to 2 to the inactive colour and leave 3 to 6 active.
    k->setHitedKnife(3);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(tintOf(k->iconList[size_t(i)]), i < 3 ? k->deactiveColor : k->activeColor) << i;
    // A new stage: fresh icons only (the old ones leave the counter at once).
    k->setUpCounter(5);
    EXPECT_EQ(k->iconList.size(), 5u);
    // Checked without stepping a frame: if the seven old icons were still attached, the count
    // would be 12.
    EXPECT_EQ(k->gameObject()->childCount(), 5);
}

TEST_F(Counters, AStageCounterOfNHasNumberedIconsAndTheBossLast) {
    StageCounter* sc = gpm()->stageCounter.get();
    const struct {
        int count;
        std::vector<std::string> names;
    } cases[] = {{5, {"1", "2", "3", "4", "Boss"}}, {3, {"1", "2", "Boss"}}, {1, {"Boss"}}};
    // The same counter is reused from 5 down to 1, so each smaller case also shows that the icons
    // of the one before are gone.
    for (auto& c : cases) {
        sc->SetCounter(c.count);
        EXPECT_EQ(stageNames(), c.names) << c.count;
        EXPECT_EQ(sc->GetImageStages().size(), c.names.size());
        for (SceneObject* icon : sc->gameObject()->children()) EXPECT_EQ(icon->localScale(), (Vec3{1, 1, 1}));
    }
    // The last case left one "Boss" icon, and this is the state that counts of 0 and below must
    // preserve.
    sc->SetCounter(0);
    EXPECT_EQ(stageNames(), std::vector<std::string>{"Boss"}) << "a count of 0 leaves the counter as it was";
    sc->SetCounter(-2);
    EXPECT_EQ(stageNames(), std::vector<std::string>{"Boss"});
}

TEST_F(Counters, ASecondKnifeCounterRemovesItself) {
    SceneObject* extra = world().create("Extra");
    extra->addComponent<KnifeCounter>();
    // The reference is taken while the extra object still exists and turns false once it is
    // destroyed.
    const ObjRef ref = extra;
    frames(1);
    EXPECT_FALSE(ref) << "only one counter per game scene";
    EXPECT_NE(knives(), nullptr);
}

TEST_F(Counters, TheStageKnivesAreMadeAheadSoAThrowClonesNothing) {
    freeze();
    clearRim();
    const int total = target()->totalKnife;
    // The readied knife came from the list; the rest wait there, hidden.
    EXPECT_EQ(int(gpm()->listTempKnives.size()), total - 1);
    for (const Ref<Knife>& k : gpm()->listTempKnives) EXPECT_FALSE(k->gameObject()->activeSelf());
    // Counts inactive knives too. Otherwise readying a waiting knife would look like a new one,
    // and a clone could not be told from it.
    auto knivesInScene = [] {
        std::vector<Knife*> all;
        world().findObjectsOfType(all, true);
        return all.size();
    };
    const size_t before = knivesInScene();
    const int thrown = 3;
    for (int i = 0; i < thrown; ++i) {
        // Turning the target 50 degrees before a throw spaces the knives around the rim, so one
        // does not land on another.
        target()->gameObject()->setLocalRotation(target()->gameObject()->localRotation() + 50);
        frames(1);
        throwKnife(0.3f);
    }
    // One knife is ready from the start and each throw takes the next from the list. With a total
    // of 7, for example, 6 wait at first and 3 are left after three throws.
    EXPECT_EQ(int(gpm()->listTempKnives.size()), total - 1 - thrown);
    EXPECT_EQ(knivesInScene(), before) << "no knife was cloned for a throw";
    // Throwing does not remove icons: the list keeps one for each knife of the stage.
    EXPECT_EQ(KnifeCounter::intance->iconList.size(), size_t(total));
}

}  // namespace
