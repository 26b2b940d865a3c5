// Steady play allocates nothing: with the smart bot throwing, knives sticking, effects and sounds
// playing, labels changing and the draw list built, a frame inside a stage asks for no memory.
// Stage changes and the run's end build objects and are left out. Counted with a replaced global
// operator new (this test is a binary of its own).
#include <gtest/gtest.h>

#include "gameplay/Circle.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/ThrowBot.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Modules.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/Prefs.h"
#include "profile/GameManager.h"
#include "../support/CountingNew.h"
#include "../support/SteadyPlay.h"

namespace sw {
namespace {

constexpr float kFrame = 1.0f / 80.0f;

TEST(GameFrameAllocations, SteadyPlayInsideAStageAllocatesNothing) {
    log::setQuiet(true);
    setPrefs(makeMemoryPrefs());
    LaunchOptions opt;
    opt.headless = true;
    opt.seeded = true;
    opt.seed = 1;
    ASSERT_TRUE(modules::startAll(opt));
    scenes::loadIndex();
    rnd::seed(1);
    ThrowBot bot(ThrowBot::Kind::Smart, 1);
    engine::addSystem(&bot);
    ASSERT_TRUE(scenes::loadNow("GameScene"));
    // Warm-up: effects kept for replay, sprites drawn, sounds read, lists at their steady size.
    for (int i = 0; i < 80 * 40; ++i) engine::frame(kFrame);
    ASSERT_FALSE(render::lastFrame().empty());

    // Only frames of steady play count (swtest::Play).
    long long news = 0;
    int steady = 0;
    const int thrownBefore = bot.tally().knivesThrown;
    for (int i = 0; i < 80 * 40; ++i) {
        const swtest::Play before = swtest::Play::now();
        const long long at = swtest::allocations();
        engine::frame(kFrame);
        const long long made = swtest::allocations() - at;
        if (!swtest::Play::steady(before, swtest::Play::now())) continue;
        ++steady;
        news += made;
    }
    EXPECT_GT(bot.tally().knivesThrown - thrownBefore, 12) << "the bot played on";
    EXPECT_GT(steady, 80 * 10) << "frames of steady play measured";
    EXPECT_EQ(news, 0) << "allocations in " << steady << " frames of steady play";
    engine::removeSystem(&bot);
    modules::stopAll();
}

}  // namespace
}  // namespace sw
