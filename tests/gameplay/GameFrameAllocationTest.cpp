// Steady play allocates nothing: with the smart bot throwing, knives sticking, effects playing,
// labels changing, sounds starting for the first time, and the draw list built or not, a frame
// inside a stage asks for no memory. Stage changes and the run's end build objects and are left
// out. Counted with a replaced global operator new (this test is a binary of its own).
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string_view>

#include "gameplay/Circle.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/ThrowBot.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Modules.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/Prefs.h"
#include "platform/synth/Synth.h"
#include "profile/GameManager.h"
#include "../support/CountingNew.h"
#include "../support/SteadyPlay.h"

namespace sw {
namespace {

constexpr float kFrame = 1.0f / 80.0f;

System* drawSystem() {
    for (System* s : engine::detail::systems())
        if (std::strcmp(s->name(), "render") == 0) return s;
    return nullptr;
}

class GameFrameAllocations : public ::testing::TestWithParam<bool> {};

TEST_P(GameFrameAllocations, SteadyPlayInsideAStageAllocatesNothing) {
    const bool drawing = GetParam();
    log::setQuiet(true);
    // Each case renders its clips afresh.
    clearClipCache();
    setPrefs(makeMemoryPrefs());
    LaunchOptions opt;
    opt.headless = true;
    opt.seeded = true;
    opt.seed = 1;
    ASSERT_TRUE(modules::startAll(opt));
    scenes::loadIndex();
    rnd::seed(1);
    System* draw = drawSystem();
    ASSERT_NE(draw, nullptr);
    if (!drawing) engine::removeSystem(draw);
    ThrowBot bot(ThrowBot::Kind::Smart, 1);
    engine::addSystem(&bot);
    ASSERT_TRUE(scenes::loadNow("GameScene"));
    swtest::awaitClips();
    ASSERT_FALSE(clipsPending());
    const int renderedOnDemand = clipsRenderedOnDemand();
    // Warm-up with the sound switched off: effects kept for replay, sprites drawn, lists at their
    // steady size, but no clip played yet, so the counted stretch plays each for the first time.
    GameManager::setSound(false);
    for (int i = 0; i < 80 * 40; ++i) engine::frame(kFrame);
    if (drawing) {
        ASSERT_FALSE(render::lastFrame().empty());
    }
    GameManager::setSound(true);
    audio::NullAudioDevice* record = audio::nullDevice();
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->events().empty()) << "the warm-up was silent";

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
    std::set<std::string_view> played;
    for (const audio::SoundEvent& e : record->events())
        if (e.kind == audio::SoundEvent::Kind::Start) played.insert(e.clip);
    EXPECT_GT(bot.tally().knivesThrown - thrownBefore, 12) << "the bot played on";
    EXPECT_GT(steady, 80 * 10) << "frames of steady play measured";
    EXPECT_GE(played.size(), 3u) << "clips played for the first time";
    EXPECT_EQ(clipsRenderedOnDemand(), renderedOnDemand) << "clips rendered inside frames";
    EXPECT_EQ(news, 0) << "allocations in " << steady << " frames of steady play";
    engine::removeSystem(&bot);
    if (!drawing) engine::addSystem(draw);
    modules::stopAll();
}

INSTANTIATE_TEST_SUITE_P(DrawnAndNot, GameFrameAllocations, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Drawn" : "NotDrawn"; });

}  // namespace
}  // namespace sw
