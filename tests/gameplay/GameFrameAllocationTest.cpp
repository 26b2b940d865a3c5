// Steady play allocates nothing: with the smart bot throwing run after run, knives sticking,
// effects playing, labels changing, sounds starting for the first time, and the draw list built
// or not, a frame inside a stage asks for no memory, nor does a knife's hit in the run after a
// restart. Stage changes and the run's end build objects and are left out. Counted with a
// replaced global operator new (this test is a binary of its own).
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

// The game scene played by the smart bot, headless and seeded, with or without the draw list.
class GameFrameAllocations : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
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
        draw_ = drawSystem();
        ASSERT_NE(draw_, nullptr);
        if (!GetParam()) engine::removeSystem(draw_);
        engine::addSystem(&bot_);
        ASSERT_TRUE(scenes::loadNow("GameScene"));
        swtest::awaitClips();
        ASSERT_FALSE(clipsPending());
    }
    void TearDown() override {
        engine::removeSystem(&bot_);
        if (draw_ && !GetParam()) engine::addSystem(draw_);
        modules::stopAll();
    }
    ThrowBot bot_{ThrowBot::Kind::Smart, 1};
    System* draw_ = nullptr;
};

TEST_P(GameFrameAllocations, SteadyPlayInsideAStageAllocatesNothing) {
    const int renderedOnDemand = clipsRenderedOnDemand();
    // Warm-up with the sound switched off: effects kept for replay, sprites drawn, lists at their
    // steady size, but no clip played yet, so the counted stretch plays each for the first time.
    GameManager::setSound(false);
    for (int i = 0; i < 80 * 40; ++i) engine::frame(kFrame);
    if (GetParam()) {
        ASSERT_FALSE(render::lastFrame().empty());
    }
    GameManager::setSound(true);
    audio::NullAudioDevice* record = audio::nullDevice();
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->events().empty()) << "the warm-up was silent";

    // Only frames of steady play count (swtest::Play). Rare moments, such as more effects of a kind
    // showing at once than ever before, come every few thousand frames: the bot plays for ten
    // minutes, and a run that ends (the end screens are not in this binary) is restarted.
    long long news = 0;
    int steady = 0, restarts = 0, overFor = 0;
    const int thrownBefore = bot_.tally().knivesThrown;
    for (int i = 0; i < 80 * 600; ++i) {
        const swtest::Play before = swtest::Play::now();
        const long long at = swtest::allocations();
        engine::frame(kFrame);
        const long long made = swtest::allocations() - at;
        overFor = GameManager::isGameOver && !scenes::loading() ? overFor + 1 : 0;
        if (overFor == 80 && GamePlayManager::instance) {
            GamePlayManager::instance->RestartGame();
            ++restarts;
        }
        if (!swtest::Play::steady(before, swtest::Play::now())) continue;
        ++steady;
        news += made;
    }
    std::set<std::string_view> played;
    for (const audio::SoundEvent& e : record->events())
        if (e.kind == audio::SoundEvent::Kind::Start) played.insert(e.clip);
    EXPECT_GT(bot_.tally().knivesThrown - thrownBefore, 12) << "the bot played on";
    EXPECT_GT(steady, 80 * 200) << "frames of steady play measured";
    EXPECT_GE(restarts, 1) << "runs played";
    EXPECT_GE(played.size(), 3u) << "clips played for the first time";
    EXPECT_EQ(clipsRenderedOnDemand(), renderedOnDemand) << "clips rendered inside frames";
    EXPECT_EQ(news, 0) << "allocations in " << steady << " frames of steady play";
}

// A restart loads the scene again, and what the last run kept for its effects went with the old
// one: the new run's hits, its first one included, still build nothing. Counted: the frames in
// which a knife sticks in a target without breaking it, and the frames of steady play.
TEST_P(GameFrameAllocations, HitsOfARunAfterARestartAllocateNothing) {
    for (int i = 0; i < 80 * 40; ++i) engine::frame(kFrame);
    ASSERT_TRUE(GamePlayManager::instance) << "the first run goes on";
    GamePlayManager::instance->RestartGame();
    auto inPlay = [] {
        return GamePlayManager::instance && GamePlayManager::instance->currentCircle && !GameManager::isGameOver &&
               !scenes::loading();
    };
    for (int i = 0; i < 80 && (scenes::loading() || !inPlay()); ++i) engine::frame(kFrame);
    ASSERT_TRUE(inPlay()) << "the new run began";
    const Circle* firstTarget = GamePlayManager::instance->currentCircle.get();
    ASSERT_NE(firstTarget, nullptr);
    const size_t stuckAtStart = firstTarget->hitedKnife.size();

    long long news = 0;
    int hits = 0, steady = 0;
    bool firstHitCounted = false;
    for (int i = 0; i < 80 * 30 && !GameManager::isGameOver; ++i) {
        const swtest::Play before = swtest::Play::now();
        const long long at = swtest::allocations();
        engine::frame(kFrame);
        const long long made = swtest::allocations() - at;
        const swtest::Play after = swtest::Play::now();
        const bool sticks = before.target && before.target == after.target && !before.over && !after.over &&
                            after.stuck > before.stuck && int(after.stuck) < after.total;
        if (sticks) {
            ++hits;
            firstHitCounted = firstHitCounted || (after.target == firstTarget && before.stuck == stuckAtStart);
        } else if (swtest::Play::steady(before, after)) {
            ++steady;
        } else {
            continue;
        }
        news += made;
    }
    EXPECT_TRUE(firstHitCounted) << "the run's first hit was counted";
    EXPECT_GT(hits, 10) << "hits counted";
    EXPECT_GT(steady, 80 * 5) << "frames of steady play counted";
    EXPECT_EQ(news, 0) << "allocations in " << hits << " hits and " << steady << " frames of steady play";
}

INSTANTIATE_TEST_SUITE_P(DrawnAndNot, GameFrameAllocations, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Drawn" : "NotDrawn"; });

}  // namespace
}  // namespace sw
