// The game scene with the desktop ads service running headless, and the moves of a run end: a
// clash at the bottom of a still target, the wait for the game over, the screens on show.
#pragma once
#include "../gameplay/GameSceneFixture.h"
#include "framework/BaseDialog.h"
#include "platform/ads/DesktopAds.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NullAudioDevice.h"
#include "progression/PowerUpConfigs.h"
#include "services/AdsController.h"

namespace swtest {

struct RunEnd : GameScene {
    sw::ads::Mode adsMode = sw::ads::Mode::Reward;

    void SetUp() override {
        sw::ads::AdSettings s;
        s.adverts = {{"Sprites/Knives/knife_katana", "KATANA", "caption", {}}};
        sw::ads::startDesktopService(adsMode, 7, sw::ads::DesktopAdService::Clock::Frames, &s);
        sw::audio::setDevice(nullptr);
        GameScene::SetUp();
        // The facade has loaded its first video and the controller has subscribed.
        seconds(1.6f);
    }
    void TearDown() override {
        GameScene::TearDown();
        sw::ads::stopDesktopService();
    }

    static void setPowerUp(sw::PowerUpType type, int percent) {
        for (auto& c : sw::PowerUpConfigs::Instance().configs)
            if (c.type == type) {
                c.value0 = percent;
                c.isUnlock = false;
            }
    }
    // On the still target a knife sticks at the bottom and the next one hits it; returns at the
    // frame of the clash (the game over follows one second later).
    static void clash() {
        freeze();
        clearRim();
        throwKnife(0.3f);
        gpm()->OnHitKnife();
        for (int i = 0; i < 40 && !sw::GameManager::isGameOver; ++i) frames(1);
        ASSERT_TRUE(sw::GameManager::isGameOver) << "the thrown knife hit the stuck one";
    }
    static bool showing(const sw::Ref<sw::BaseDialog>& d) { return d && d->gameObject()->activeInHierarchy(); }
    static bool offerShown() { return showing(gpm()->adsShowView); }
    static bool gameOverShown() { return showing(gpm()->gameOverView); }
    static sw::ads::DesktopAdService& ads() { return *sw::ads::desktopService(); }
    static int sounds(sw::audio::SoundEvent::Kind kind, const std::string& clip) {
        int n = 0;
        for (auto& e : sw::audio::nullDevice()->events()) n += e.kind == kind && e.clip == clip;
        return n;
    }
    static int started(const std::string& clip) { return sounds(sw::audio::SoundEvent::Kind::Start, clip); }
    static int stopped(const std::string& clip) { return sounds(sw::audio::SoundEvent::Kind::Stop, clip); }
    // Real frames: the video holds game time still.
    static void realSeconds(double s) {
        const double end = sw::Time::unscaledTime() + s;
        while (sw::Time::unscaledTime() + 1e-9 < end) sw::engine::frame(kFrame);
    }
};

}  // namespace swtest
