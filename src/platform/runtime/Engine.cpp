#include "platform/runtime/Engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/Assert.h"
#include "platform/core/Device.h"
#include "platform/core/Time.h"
#include "platform/runtime/FrameStats.h"
#include "platform/runtime/PresentSchedule.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"

namespace sw::engine {
namespace {
std::vector<System*> g_systems;
std::vector<System*> g_pass;  // the systems of the step running now; keeps its storage
int g_passDepth = 0;
uint64_t g_removals = 0;  // systems removed so far: a pass with none removed meanwhile looks none up
bool g_inFrame = false;
double g_accumulator = 0;
int64_t g_fixedSteps = 0;

template <class F>
void each(F&& fn) {
    // A system may add or remove systems: the step runs over a copy, and skips those removed.
    std::vector<System*> nested;
    std::vector<System*>& pass = g_passDepth == 0 ? g_pass : nested;
    pass.assign(g_systems.begin(), g_systems.end());
    const uint64_t removals = g_removals;
    ++g_passDepth;
    for (System* s : pass)
        if (removals == g_removals || std::find(g_systems.begin(), g_systems.end(), s) != g_systems.end()) fn(*s);
    --g_passDepth;
}

using Clock = std::chrono::steady_clock;

// Sleeps to just before `until` and yields for the rest: the sleep alone oversleeps by up to a
// millisecond or more on a busy machine.
void waitUntil(Clock::time_point until) {
    constexpr auto kSpin = std::chrono::microseconds(1500);
    if (Clock::now() < until - kSpin) std::this_thread::sleep_until(until - kSpin);
    while (Clock::now() < until) std::this_thread::yield();
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A windowed run's presents: set by `run` while it runs frames in the window.
PresentSchedule* g_schedule = nullptr;
Clock::duration g_period{};
Clock::duration g_waited{};  // this frame's wait for its present

// Between the drawing and the present: the frame's picture is ready, and it goes to the screen
// at its moment on the schedule.
void waitForPresent() {
    const auto now = Clock::now();
    const auto at = g_schedule->next(now, g_period);
    if (at > now) waitUntil(at);
    g_waited = Clock::now() - now;
}
}  // namespace

const std::vector<System*>& detail::systems() { return g_systems; }

void addSystem(System* s) {
    if (!s || std::find(g_systems.begin(), g_systems.end(), s) != g_systems.end()) return;
    g_systems.push_back(s);
    std::stable_sort(g_systems.begin(), g_systems.end(),
                     [](System* a, System* b) { return a->order() < b->order(); });
}

void removeSystem(System* s) {
    if (std::erase(g_systems, s)) ++g_removals;
}

void frame(float unscaledDt) {
    SW_ASSERT(!g_inFrame, "engine::frame called from inside a frame");
    g_inFrame = true;
    Time::beginFrame(unscaledDt);
    World& w = world();
    each([](System& s) { s.pollInput(); });
    w.runStarts();
    g_accumulator += Time::deltaTime();
    int steps = 0;
    while (g_accumulator + 1e-9 >= Time::fixedDeltaTime && steps < kMaxFixedSteps) {
        g_accumulator -= Time::fixedDeltaTime;
        ++steps;
        ++g_fixedSteps;
        each([](System& s) { s.fixedStep(Time::fixedDeltaTime); });
    }
    if (steps == kMaxFixedSteps) g_accumulator = 0;  // a long stall drops time instead of spiralling
    w.runUpdates();
    routines::resumeFrame();
    tween::update(Time::deltaTime());
    w.runLateUpdates();
    routines::resumeEndOfFrame();
    w.flushRemovals();
    scenes::processPending();
    each([](System& s) { s.render(); });
    if (g_schedule) waitForPresent();
    each([](System& s) { s.endFrame(); });
    g_inFrame = false;
}

int run(const RunOptions& opt) {
    auto last = Clock::now();
    auto lastEnd = Clock::time_point{};
    PresentSchedule schedule;
    if (!opt.headless) g_schedule = &schedule;
    detail::resetStats(1000.0 / std::max(1, device::targetFrameRate()), !opt.headless);
    // Scene loads, so that a scene's start (the loading frame and the first one after) is told apart.
    int64_t loads = 0;
    const int loadListener = scenes::addLoadedListener([&loads](const std::string&) { ++loads; });
    bool loadedLastFrame = true;  // the first frame is the first scene's
    int64_t frames = 0;
    while (!device::quitRequested()) {
        if (opt.maxFrames >= 0 && frames >= opt.maxFrames) break;
        if (opt.maxSeconds >= 0 && Time::unscaledTime() >= opt.maxSeconds) break;
        const int fps = std::max(1, device::targetFrameRate());
        float dt = 1.0f / fps;
        const auto start = Clock::now();
        if (!opt.headless) {
            // A frame starts as the one before is shown, so starts are as even as the presents.
            g_period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            if (!opt.fixedFrameTime) dt = std::clamp(std::chrono::duration<float>(start - last).count(), 0.0f, 0.1f);
            last = start;
        }
        g_waited = {};
        const int64_t loadsBefore = loads;
        frame(dt);
        const auto end = Clock::now();
        const bool loadedNow = loads != loadsBefore;
        detail::recordFrame(ms(end - start - g_waited), opt.headless || frames == 0 ? 0.0 : ms(end - lastEnd),
                            1000.0 / fps, loadedNow || loadedLastFrame);
        loadedLastFrame = loadedNow;
        lastEnd = end;
        ++frames;
        if (opt.onFrame) opt.onFrame();
    }
    g_schedule = nullptr;
    scenes::removeLoadedListener(loadListener);
    world().broadcastQuit();
    return device::exitCode();
}

int64_t fixedStepCount() { return g_fixedSteps; }

void reset() {
    each([](System& s) { s.shutdown(); });
    scenes::reset();
    tween::clear();
    routines::clear();
    world().reset();
    Time::reset();
    device::resetQuit();
    g_accumulator = 0;
    g_fixedSteps = 0;
}

}  // namespace sw::engine
