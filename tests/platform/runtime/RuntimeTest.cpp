#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "../scene/Probe.h"
#include "platform/core/Assert.h"
#include "platform/core/Assets.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Modules.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/System.h"
#include "platform/scene/World.h"

using namespace sw;
using swtest::Probe;

namespace {
namespace fs = std::filesystem;

struct Scenes : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        engine::reset();
        dir = fs::temp_directory_path() / ("sw_scenes_" + std::to_string(::getpid()));
        fs::create_directories(dir / "Scenes");
        auto put = [&](const std::string& p, const std::string& t) { std::ofstream(dir / (p + ".json")) << t; };
        put("Scenes/index", R"({"scenes": [{"name": "Boot", "asset": "Scenes/Boot"},
                                           {"name": "HomeScene", "asset": "Scenes/Home"}],
                                "aliases": {"Home": "HomeScene"}})");
        put("Scenes/Boot", R"({"objects": [{"name": "BootRoot", "components": [{"type": "Probe"}]}]})");
        put("Scenes/Home", R"({"objects": [{"name": "HomeRoot"}]})");
        assets::setRoot(dir);
        assets::clearCache();
        scenes::loadIndex();
    }
    void TearDown() override {
        engine::reset();
        assets::setRoot(SPINWOOD_ASSET_DIR);
        assets::clearCache();
        scenes::loadIndex();
        fs::remove_all(dir);
    }
};
}  // namespace

TEST_F(Scenes, LoadingReplacesTheSceneButKeepsPersistentObjects) {
    ASSERT_EQ(scenes::firstScene(), "Boot");
    ASSERT_TRUE(scenes::loadNow("Boot"));
    SceneObject* keeper = world().create("Keeper");
    keeper->setPersistent(true);
    ObjRef bootRoot(world().find("BootRoot"));
    ASSERT_TRUE(bootRoot);

    EXPECT_TRUE(scenes::load("Home"));
    EXPECT_TRUE(bootRoot) << "a deferred load waits for the end of the frame";
    engine::frame(1.0f / 80);
    EXPECT_FALSE(bootRoot);
    EXPECT_NE(world().find("HomeRoot"), nullptr);
    EXPECT_EQ(world().find("Keeper"), keeper);
    EXPECT_EQ(scenes::activeName(), "Home");
    EXPECT_EQ(scenes::activeIndex(), scenes::indexOf("HomeScene"));
}

TEST_F(Scenes, AsyncLoadNotifiesOnceAfterAFrame) {
    scenes::loadNow("Boot");
    int notified = 0;
    ASSERT_TRUE(scenes::loadAsync("HomeScene", [&] { ++notified; }));
    engine::frame(1.0f / 80);
    EXPECT_EQ(notified, 0);
    EXPECT_NE(world().find("BootRoot"), nullptr);
    engine::frame(1.0f / 80);
    engine::frame(1.0f / 80);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(world().find("BootRoot"), nullptr);
    EXPECT_EQ(scenes::activeName(), "HomeScene");
}

TEST_F(Scenes, UnknownSceneIsRefusedAndTheSceneStays) {
    scenes::loadNow("Boot");
    EXPECT_FALSE(scenes::load("Nowhere"));
    EXPECT_FALSE(scenes::load(7));
    engine::frame(1.0f / 80);
    EXPECT_NE(world().find("BootRoot"), nullptr);
    EXPECT_EQ(scenes::activeName(), "Boot");
}

#if SW_ASSERTS_ON
namespace {
// Runs a whole frame from inside the frame's input step.
class NestedFrame final : public System {
public:
    const char* name() const override { return "NestedFrame"; }
    void pollInput() override { engine::frame(1.0f / 80); }
};
}  // namespace

TEST(FrameLoopMisuse, ANestedFrameOrAModuleAddedWhileRunningIsAProgrammerError) {
    EXPECT_DEATH(
        {
            NestedFrame nested;
            engine::addSystem(&nested);
            engine::frame(1.0f / 80);
        },
        "engine::frame called from inside a frame");
    EXPECT_DEATH(
        {
            modules::add({"first", 0, [](const LaunchOptions&) { return true; }, {}, {}});
            modules::startAll(LaunchOptions{});
            modules::add({"late", 1, {}, {}, {}});
        },
        "modules::add while the modules are started");
}
#endif

namespace {
// Counts its input steps, and there may take systems out of the frame loop and put them back.
class StepCounter final : public System {
public:
    explicit StepCounter(int order) : order_(order) {}
    const char* name() const override { return "StepCounter"; }
    int order() const override { return order_; }
    void pollInput() override {
        ++steps;
        for (System* s : takeOut) engine::removeSystem(s);
        for (System* s : putBack) engine::addSystem(s);
    }
    int steps = 0;
    std::vector<System*> takeOut, putBack;

private:
    int order_;
};
}  // namespace

// A system that an earlier one takes out during a step misses that step, unless put back in it;
// the others run however many were taken out.
TEST(FrameLoop, ASystemTakenOutDuringAStepMissesIt) {
    StepCounter first(-1000), second(1000), third(1001);
    const struct {
        const char* name;
        std::vector<System*> takeOut, putBack;
        int secondSteps, thirdSteps;
    } cases[] = {
        {"none taken out", {}, {}, 1, 1},
        {"the next one taken out", {&second}, {}, 0, 1},
        {"taken out and put back", {&second}, {&second}, 1, 1},
        {"the one running takes itself out", {&first}, {}, 1, 1},
        {"two taken out", {&third, &second}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (StepCounter* s : {&first, &second, &third}) {
            engine::addSystem(s);
            s->steps = 0;
        }
        first.takeOut = c.takeOut;
        first.putBack = c.putBack;
        engine::frame(1.0f / 80);
        EXPECT_EQ(first.steps, 1);
        EXPECT_EQ(second.steps, c.secondSteps);
        EXPECT_EQ(third.steps, c.thirdSteps);
        for (StepCounter* s : {&first, &second, &third}) engine::removeSystem(s);
    }
}
