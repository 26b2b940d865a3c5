// The one-instance base: found in the scene, created on demand with a warning, replaced when gone.
#include "FrameworkFixture.h"
#include "framework/SceneSingleton.h"
#include "platform/scene/World.h"

using namespace sw;

namespace {

// Exercises the one-instance base through a small component that counts its Init calls. The tests
// call Instance() with none, two or just an inactive Counter in the world, then check which object
// comes back, whether a warning was logged and how often Init ran.
class Counter : public SceneSingleton<Counter> {
public:
    int inits = 0;
    void Init() override { ++inits; }
};
[[maybe_unused]] const bool kCounterDeclared = SW_REGISTER_COMPONENT(Counter);

using SceneSingletonTest = fwtest::FrameworkTest;

TEST_F(SceneSingletonTest, CreatesATemporaryInstanceWithAWarningWhenNoneIsInTheScene) {
    sw::log::Capture log;
    Counter* c = Counter::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject()->name, "Temp Instance of Counter");
    EXPECT_TRUE(log.contains(sw::log::Level::Warning, "No instance of Counter, a temporary one is created."));
    EXPECT_EQ(c->inits, 1);
    EXPECT_EQ(Counter::Instance(), c);
    // The count stays at 1 after the second lookup, so the temporary instance is kept and neither
    // announced nor initialised again.
    EXPECT_EQ(log.count("No instance of Counter"), 1);
    EXPECT_EQ(c->inits, 1);
}

TEST_F(SceneSingletonTest, FirstCreatedIsTheInstanceAndASecondIsIgnored) {
    sw::SceneObject* a = sw::world().create("A");
    Counter* first = a->addComponent<Counter>();
    Counter* second = sw::world().create("B")->addComponent<Counter>();
    EXPECT_EQ(Counter::Instance(), first);
    EXPECT_EQ(first->inits, 1);
    // The second component stays in the scene untouched, which is what lets it take over later.
    EXPECT_EQ(second->inits, 0) << "neither destroyed nor used";
    EXPECT_NE(sw::world().find("B"), nullptr);

    // Its object gone, the next lookup finds the other one in the scene.
    sw::world().destroyImmediate(a);
    // Capturing starts after the first object is gone, so the final check covers just the lookup
    // that replaces it.
    sw::log::Capture log;
    EXPECT_EQ(Counter::Instance(), second);
    // Init runs when a component becomes the instance, so the second gets its first call here and
    // not when it was added.
    EXPECT_EQ(second->inits, 1);
    EXPECT_FALSE(log.contains("No instance"));
}

TEST_F(SceneSingletonTest, InactiveComponentsAreNotFound) {
    sw::SceneObject* off = sw::world().create("Off");
    // Switched off before the component is added, so the Counter is not active at any point.
    off->setActive(false);
    off->addComponent<Counter>();
    sw::log::Capture log;
    Counter* c = Counter::Instance();
    EXPECT_NE(c->gameObject(), off);
    EXPECT_TRUE(log.contains("a temporary one is created"));
}

}  // namespace
