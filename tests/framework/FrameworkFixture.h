// Shared set-up of the framework tests: a private asset folder (set once per process, since
// templates keep pointers into the asset cache), a memory store, and frame helpers.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Engine.h"
#include "platform/store/Prefs.h"

namespace fwtest {

// Writes assets/<path>.json under the private asset root.
void putAsset(const std::string& path, const std::string& json);
// The private asset root with every test asset; installed on first call.
void useTestAssets();

// Frames of 1/80 s.
constexpr float kDt = 1.0f / 80.0f;
inline void frames(int n) {
    for (int i = 0; i < n; ++i) sw::engine::frame(kDt);
}
// Runs frames until `seconds` of game time have passed from now.
inline void runFor(double seconds) {
    double end = sw::Time::time() + seconds;
    while (sw::Time::time() + 1e-9 < end) sw::engine::frame(kDt);
}

struct FrameworkTest : ::testing::Test {
    void SetUp() override {
        sw::log::setQuiet(true);
        useTestAssets();
        sw::engine::reset();
        sw::setPrefs(sw::makeMemoryPrefs());
    }
    void TearDown() override { sw::engine::reset(); }
};

}  // namespace fwtest
