// Running the authored scenes in tests: a fresh engine with memory saves and live input, and
// stepping game time at a phone's 60 frames per second.
#pragma once
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/store/Prefs.h"

namespace swtest {

constexpr float kSceneDt = 1.0f / 60.0f;

inline void runFor(double seconds) {
    double end = sw::Time::time() + seconds;
    while (sw::Time::time() + 1e-9 < end) sw::engine::frame(kSceneDt);
}

inline void freshEngine() {
    sw::log::setQuiet(true);
    sw::engine::reset();
    sw::setPrefs(sw::makeMemoryPrefs());
    sw::input::reset();
    sw::input::installSystem();
}

inline void stopEngine() {
    sw::input::reset();
    sw::engine::reset();
}

}  // namespace swtest
