// The game scene loaded headless on fresh saves, with helpers to step it and to set up rims.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/Circle.h"
#include "gameplay/GamePlayManager.h"
#include "progression/JoinGameHelper.h"
#include "gameplay/Knife.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Label.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/store/Prefs.h"
#include "collection/ShopConfig.h"
#include "profile/GameManager.h"
#include "progression/ChallengeConfigs.h"
#include "progression/PowerUpConfigs.h"

namespace swtest {

constexpr float kFrame = 1.0f / 80.0f;

// Fresh process-wide state: saves, catalogues, profile run state, physics, scene.
inline void freshGame(uint64_t seed) {
    sw::log::setQuiet(true);
    sw::engine::reset();
    sw::Physics2D::reset();
    sw::Physics2D::loadSettings();
    sw::input::reset();
    sw::input::installSystem();
    sw::setPrefs(sw::makeMemoryPrefs());
    sw::ShopConfig::Unload();
    sw::PowerUpConfigs::Unload();
    sw::ChallengeConfigs::Unload();
    sw::GameManager::isGameOver = false;
    sw::GameManager::_score = 0;
    sw::GameManager::_stage = 0;
    sw::rnd::seed(seed);
    sw::scenes::loadIndex();
}

struct GameScene : ::testing::Test {
    sw::log::Capture logs;

    void SetUp() override {
        freshGame(1);
        ASSERT_TRUE(sw::scenes::loadNow("GameScene"));
        // The controller starts the run at the first frame; the target takes 0.3 s to grow in.
        seconds(0.5f);
        ASSERT_NE(gpm(), nullptr);
        ASSERT_NE(target(), nullptr);
    }
    void TearDown() override {
        sw::engine::reset();
        sw::Physics2D::reset();
        sw::setPrefs(sw::makeMemoryPrefs());
    }

    static sw::GamePlayManager* gpm() { return sw::GamePlayManager::instance.get(); }
    static sw::Circle* target() { return gpm() ? gpm()->currentCircle.get() : nullptr; }
    // Button clicks heard so far.
    static int buttonClicks() {
        int n = 0;
        for (auto& e : sw::audio::nullDevice()->events())
            n += e.kind == sw::audio::SoundEvent::Kind::Start && e.clip == "Sounds/button_click";
        return n;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) sw::engine::frame(kFrame);
    }
    static void seconds(float s) { frames(int(s * 80.0f + 0.5f)); }

    // The target stands still from now on, unturned (its rotation step is paused), so rim angle
    // 90 is the bottom, where throws arrive.
    static void freeze() {
        target()->desRotate.pause();
        target()->gameObject()->setLocalRotation(0);
    }

    // Removes whatever the drawn layout put on the rim (apples, pre-stuck knives).
    static void clearRim() {
        sw::SceneObject* t = target()->gameObject();
        std::vector<sw::SceneObject*> kids = t->children();
        for (sw::SceneObject* c : kids) sw::world().destroyImmediate(c);
    }

    // A knife stuck in the target at a rim angle (degrees, 90 = the bottom, where throws arrive).
    static sw::Knife* stickKnifeAt(float angle) {
        sw::SceneObject* t = target()->gameObject();
        sw::SceneObject* o = gpm()->knifeTemplate.instantiate(t, true);
        auto* k = o->getComponent<sw::Knife>();
        k->SetKnifeCircle();
        sw::Circle::setPosInCircle(t, o, angle, 0.02f, 90);
        return k;
    }
    static sw::SceneObject* appleAt(float angle) {
        sw::SceneObject* t = target()->gameObject();
        sw::SceneObject* a = gpm()->AppleTemplate.instantiate();
        a->setParent(t);
        sw::Circle::setPosInCircle(t, a, angle, 0.28f, -90);
        a->setLocalScale({1, 1, 1});
        return a;
    }
    static int childrenTagged(const sw::SceneObject* o, const std::string& tag) {
        int n = 0;
        for (sw::SceneObject* c : o->children()) n += c->tag == tag;
        return n;
    }
    // Throws the readied knife and lets it fly for `flight` seconds.
    static sw::Knife* throwKnife(float flight = 0.25f) {
        sw::Knife* k = gpm()->currentKnife.get();
        gpm()->OnHitKnife();
        seconds(flight);
        return k;
    }
};

}  // namespace swtest
