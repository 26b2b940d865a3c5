// Frame cost of a headless game scene played by the smart bot, against an empty scene stepped
// the same way in the same run; and heap allocations per frame (global operator new counted).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <cstdlib>
#include <new>

#include "gameplay/ThrowBot.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Modules.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/store/Prefs.h"
#include "profile/GameManager.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kFrame = 1.0f / 80.0f;

// The platform modules as a headless run starts them (drawing into the off-screen surface
// included), fresh saves, a fixed seed.
void startHeadless() {
    static bool started = false;
    if (started) return;
    started = true;
    sw::log::setQuiet(true);
    sw::setPrefs(sw::makeMemoryPrefs());
    sw::LaunchOptions opt;
    opt.headless = true;
    opt.seeded = true;
    opt.seed = 1;
    if (!sw::modules::startAll(opt)) std::abort();
    sw::scenes::loadIndex();
}

// Runs `frames` frames and reports frames per second and heap allocations per frame.
template <class Setup>
void measure(benchmark::State& state, Setup setup) {
    startHeadless();
    sw::rnd::seed(1);
    setup();
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load(std::memory_order_relaxed);
        sw::engine::frame(kFrame);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] = frames ? double(allocations) / double(frames) : 0.0;
}

void BM_EmptySceneFrame(benchmark::State& state) {
    measure(state, [] {
        sw::world().clearScene();
        for (int i = 0; i < 80; ++i) sw::engine::frame(kFrame);
    });
}
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The frame's drawing (the draw list of every sprite, label and particle) on or off.
void setDrawing(bool on) {
    static sw::System* draw = nullptr;
    for (sw::System* s : sw::engine::detail::systems())
        if (std::strcmp(s->name(), "render") == 0) draw = s;
    if (!draw) return;
    if (on) sw::engine::addSystem(draw);
    else sw::engine::removeSystem(draw);
}

void gameScene(benchmark::State& state, bool drawing) {
    static sw::ThrowBot bot(sw::ThrowBot::Kind::Smart, 1);
    measure(state, [drawing] {
        setDrawing(drawing);
        sw::engine::addSystem(&bot);
        sw::scenes::loadNow("GameScene");
        // Into steady play: a few stages with knives stuck, effects and the thrower running.
        for (int i = 0; i < 80 * 20; ++i) sw::engine::frame(kFrame);
    });
    state.counters["stage"] = GameManager::Stage();
    state.counters["knives thrown"] = bot.tally().knivesThrown;
    sw::engine::removeSystem(&bot);
    setDrawing(true);
}

void BM_GameSceneFrame(benchmark::State& state) { gameScene(state, true); }
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond)->MinTime(4.0);

// The same without the draw list: scene, physics, tweens, sequences and the bot.
void BM_GameSceneFrameNoDrawing(benchmark::State& state) { gameScene(state, false); }
BENCHMARK(BM_GameSceneFrameNoDrawing)->Unit(benchmark::kMicrosecond)->MinTime(4.0);

}  // namespace

BENCHMARK_MAIN();
