#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
