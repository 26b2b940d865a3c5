#include "platform/runtime/Engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/Device.h"
#include "platform/core/Time.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"

namespace sw::engine {
namespace {
std::vector<System*> g_systems;
double g_accumulator = 0;
int64_t g_fixedSteps = 0;

template <class F>
void each(F&& fn) {
    auto copy = g_systems;  // a system may add or remove systems
    for (System* s : copy)
        if (std::find(g_systems.begin(), g_systems.end(), s) != g_systems.end()) fn(*s);
}
}  // namespace

const std::vector<System*>& detail::systems() { return g_systems; }

void addSystem(System* s) {
    if (!s || std::find(g_systems.begin(), g_systems.end(), s) != g_systems.end()) return;
    g_systems.push_back(s);
    std::stable_sort(g_systems.begin(), g_systems.end(),
                     [](System* a, System* b) { return a->order() < b->order(); });
}

void removeSystem(System* s) { std::erase(g_systems, s); }

void frame(float unscaledDt) {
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
    each([](System& s) { s.endFrame(); });
}

int run(const RunOptions& opt) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    int64_t frames = 0;
    while (!device::quitRequested()) {
        if (opt.maxFrames >= 0 && frames >= opt.maxFrames) break;
        if (opt.maxSeconds >= 0 && Time::unscaledTime() >= opt.maxSeconds) break;
        const int fps = std::max(1, device::targetFrameRate());
        float dt = 1.0f / fps;
        if (!opt.headless) {
            auto target = last + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
            auto now = clock::now();
            if (now < target) std::this_thread::sleep_until(target);
            now = clock::now();
            dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.1f);
            last = now;
        }
        frame(dt);
        ++frames;
        if (opt.onFrame) opt.onFrame();
    }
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
