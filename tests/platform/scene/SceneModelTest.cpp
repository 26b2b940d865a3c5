#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/core/Assert.h"
#include "platform/core/Time.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Roles.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"

using namespace sw;
using swtest::journal;
using swtest::Probe;

namespace {
struct SceneModel : ::testing::Test {
    void SetUp() override {
        engine::reset();
        journal().clear();
    }
    void TearDown() override { engine::reset(); }
    static void frames(int n, float dt = 1.0f / 80) {
        for (int i = 0; i < n; ++i) engine::frame(dt);
    }
};

Routine waitThenCount(float s, int* counter) {
    co_await waitSeconds(s);
    ++*counter;
}

// Components that say roles of their own, as the drawing and interface classes do.
struct Masking : Component {
    uint32_t roles() const override { return role::kMask; }
};
struct Picture : Component {
    uint32_t roles() const override { return role::kGraphic | role::kImage; }
};
}  // namespace

// An object's roles are those of its components, so walks may pass over one by its roles alone;
// a removal takes the roles away once the component is gone.
TEST_F(SceneModel, AnObjectHasTheRolesOfItsComponents) {
    SceneObject* o = world().create("a");
    EXPECT_EQ(o->componentRoles(), 0u);
    EXPECT_EQ(o->withRole<Masking>(role::kMask), nullptr);
    o->addComponent<Probe>();
    auto* mask = o->addComponent<Masking>();
    auto* picture = o->addComponent<Picture>();
    EXPECT_EQ(o->componentRoles(), role::kMask | role::kGraphic | role::kImage);
    EXPECT_EQ(o->withRole<Masking>(role::kMask), mask);
    EXPECT_EQ(o->withRole<Picture>(role::kImage), picture);

    world().destroy(mask);
    EXPECT_EQ(o->withRole<Masking>(role::kMask), nullptr) << "being removed";
    frames(1);
    EXPECT_EQ(o->componentRoles(), role::kGraphic | role::kImage);
    EXPECT_EQ(o->withRole<Picture>(role::kGraphic), picture);

    auto* again = o->addComponent<Masking>();
    EXPECT_EQ(o->componentRoles(), role::kMask | role::kGraphic | role::kImage);
    EXPECT_EQ(o->withRole<Masking>(role::kMask), again);
}

TEST_F(SceneModel, LifeCycleRunsInOrderAndNewComponentsStartNextFrame) {
    SceneObject* o = world().create("a");
    auto* p = o->addComponent<Probe>();
    EXPECT_EQ(journal(), (std::vector<std::string>{"p:create", "p:enable"}));
    journal().clear();
    frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"p:start", "p:update", "p:late"}));

    journal().clear();
    o->setActive(false);
    frames(1);
    o->setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"p:disable", "p:enable"}));
    journal().clear();
    world().destroy(o);
    EXPECT_TRUE(journal().empty()) << "deferred removal must wait for the end of the frame";
    frames(1);
    EXPECT_EQ(journal().back(), "p:destroy");
    (void)p;
}

// The frames between have nothing to start; the component woken long after it was made still
// starts on the next frame, whether its object was switched on or the component itself.
TEST_F(SceneModel, AComponentWokenLongAfterItWasMadeStartsOnTheNextFrame) {
    struct Case {
        const char* what;
        bool byObject;
    };
    for (const Case c : {Case{"object switched on", true}, Case{"component enabled", false}}) {
        SCOPED_TRACE(c.what);
        SceneObject* o = world().create("sleeper");
        auto* p = o->addComponent<Probe>();
        if (c.byObject) o->setActive(false);
        else p->setEnabled(false);
        frames(10);
        journal().clear();
        if (c.byObject) o->setActive(true);
        else p->setEnabled(true);
        frames(1);
        EXPECT_EQ(journal(), (std::vector<std::string>{"p:enable", "p:start", "p:update", "p:late"}));
        journal().clear();
        frames(1);
        EXPECT_EQ(journal(), (std::vector<std::string>{"p:update", "p:late"})) << "started once";
        world().destroyImmediate(o);
        journal().clear();
    }
}

TEST_F(SceneModel, ReferencesReadAsNoneAfterRemoval) {
    SceneObject* parent = world().create("parent");
    SceneObject* child = world().create("child", parent);
    auto* probe = child->addComponent<Probe>();
    ObjRef childRef(child);
    Ref<Probe> probeRef(probe);
    ASSERT_TRUE(childRef && probeRef);

    world().destroy(parent);
    EXPECT_TRUE(childRef) << "still there until the frame ends";
    frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(world().find("child"), nullptr);

    // A new object in the reused slot must not revive the old reference.
    SceneObject* again = world().create("child");
    EXPECT_FALSE(childRef);
    world().destroyImmediate(again);
}

#if SW_ASSERTS_ON
// Slots are never given back, so an index past the tables can only come from a forged handle.
TEST_F(SceneModel, AHandleToASlotTheWorldNeverHadIsAProgrammerError) {
    SceneObject* o = world().create("o");
    Probe* p = o->addComponent<Probe>();
    const SlotId obj = ObjRef(o).id();
    const SlotId comp = Ref<Probe>(p).id();
    EXPECT_EQ(lookupObject(obj), o);
    EXPECT_EQ(lookupComponent(comp), p);
    EXPECT_DEATH(lookupObject(SlotId{obj.index + 1000000, 1}), "an object handle to a slot the world never had");
    EXPECT_DEATH(lookupComponent(SlotId{comp.index + 1000000, 1}), "a component handle to a slot the world never had");
}
#endif

TEST_F(SceneModel, FindSeesActiveObjectsOnlyAndPaths) {
    SceneObject* root = world().create("Root");
    SceneObject* panel = world().create("Panel", root);
    world().create("Label", panel);
    EXPECT_EQ(world().find("Root/Panel/Label"), panel->findChild("Label"));
    panel->setActive(false);
    EXPECT_EQ(world().find("Panel"), nullptr);
    EXPECT_NE(world().find("Root"), nullptr);
}

TEST_F(SceneModel, RoutinesWaitGameTimeAndStopWithTheirObject) {
    SceneObject* o = world().create("a");
    auto* p = o->addComponent<Probe>();
    int done = 0, stopped = 0;
    p->startRoutine(waitThenCount(0.5f, &done));
    frames(39);  // 0.4875 s
    EXPECT_EQ(done, 0);
    frames(2);
    EXPECT_EQ(done, 1);

    p->startRoutine(waitThenCount(0.1f, &stopped));
    o->setActive(false);
    o->setActive(true);
    frames(40);
    EXPECT_EQ(stopped, 0) << "deactivating an object drops its sequences";
}

TEST_F(SceneModel, TimeScaleSlowsGameWaitsOnly) {
    SceneObject* o = world().create("a");
    auto* p = o->addComponent<Probe>();
    int done = 0;
    Time::setTimeScale(0.5f);
    p->startRoutine(waitThenCount(0.5f, &done));
    frames(60);  // 0.75 s real, 0.375 s game
    EXPECT_EQ(done, 0);
    frames(30);
    EXPECT_EQ(done, 1);
}

TEST_F(SceneModel, TweensReachTheirEndAndCompleteOnce) {
    SceneObject* o = world().create("a");
    int completes = 0;
    tween::moveLocal(o, {2, 4, 0}, 0.5f).setEase(Ease::OutSine).setOnComplete([&] { ++completes; });
    frames(20);
    EXPECT_GT(o->localPosition().x, 0.5f);
    EXPECT_LT(o->localPosition().x, 2.0f);
    frames(40);
    EXPECT_FLOAT_EQ(o->localPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(o->localPosition().y, 4.0f);
    EXPECT_EQ(completes, 1);

    auto h = tween::rotateZ(o, 90, 1.0f);
    world().destroy(o);
    frames(2);
    EXPECT_FALSE(h.isActive()) << "a tween ends with its object";
}

TEST_F(SceneModel, FixedStepsFollowGameTimeAtEightyHertz) {
    int64_t before = engine::fixedStepCount();
    frames(60, 1.0f / 60);  // one second
    EXPECT_NEAR(double(engine::fixedStepCount() - before), 80.0, 1.0);
}
