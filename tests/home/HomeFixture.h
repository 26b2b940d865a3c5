// The home module's screens on the game's own assets: the sample scene with the framework
// holder, the dialog manager and the play scene's settings panel, a recording sound output and
// a memory store.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "../support/RealScenes.h"
#include "framework/GUIManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Device.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Toggle.h"

namespace hometest {

using Kind = sw::audio::SoundEvent::Kind;

struct HomeTest : ::testing::Test {
    int buzzes = 0;

    void SetUp() override {
        swtest::freshEngine();
        sw::ui::install();
        sw::audio::setDevice(nullptr);
        sw::device::Backend backend;
        backend.vibrate = [this] { ++buzzes; };
        sw::device::setBackend(backend);
    }
    void TearDown() override {
        sw::device::setBackend({});
        swtest::stopEngine();
    }
    void open(const std::string& scene) {
        ASSERT_TRUE(sw::scenes::loadNow(scene));
        swtest::runFor(0.2);
    }
    // Sound starts of `clip` so far.
    static int starts(const std::string& clip) {
        int n = 0;
        for (auto& e : sw::audio::nullDevice()->events()) n += e.kind == Kind::Start && e.clip == clip;
        return n;
    }
    static void flip(sw::ui::Toggle* t) {
        t->submit();
        swtest::runFor(0.05);
    }
};

}  // namespace hometest
