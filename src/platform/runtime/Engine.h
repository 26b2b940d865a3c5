// The frame loop. The same steps run in the window and headless; only the systems differ.
//
// Frame order: time, input, first-frame steps, fixed steps (accumulated, at most kMaxFixedSteps),
// per-frame steps, timed sequences, tweens, end-of-frame steps, end-of-frame sequences, deferred
// removals, pending scene load, drawing, (in a window) the wait for the frame's present time, present.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/runtime/System.h"

namespace sw::engine {

constexpr int kMaxFixedSteps = 8;

// Systems are not owned; remove them before they die.
void addSystem(System* s);
void removeSystem(System* s);
template <class T> T* findSystem();

// One frame of `unscaledDt` seconds.
void frame(float unscaledDt);

struct RunOptions {
    bool headless = true;
    int64_t maxFrames = -1;      // -1: until quit
    double maxSeconds = -1;      // of unscaled game time; -1: until quit
    // Windowed frames still wait for their time but advance the game by exactly 1 / target
    // frame rate, as headless ones do, so a recorded run replays headless frame for frame.
    bool fixedFrameTime = false;
    std::function<void()> onFrame;  // after each frame (bots, dumps)
};
// Runs frames until quit or a limit. Headless frames step a virtual clock at the target frame
// rate; windowed frames measure real time (clamped) and present on a schedule at the target
// rate (PresentSchedule.h), waiting between their drawing and the present.
int run(const RunOptions& opt);

// Fixed steps taken so far (tests).
int64_t fixedStepCount();

// Clears the scene, sequences, tweens, time; shuts systems down. Tests call it between cases.
void reset();

namespace detail {
const std::vector<System*>& systems();
}

}  // namespace sw::engine

#include <vector>
template <class T>
T* sw::engine::findSystem() {
    for (System* s : detail::systems())
        if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
}
