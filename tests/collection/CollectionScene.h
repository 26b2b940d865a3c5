// The collection screen on the game's own scenes and catalogue, on fresh memory saves.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/RealScenes.h"
#include "collection/KnifeShop.h"
#include "collection/PageView.h"
#include "collection/ShopConfig.h"
#include "framework/Toast.h"
#include "platform/audio/Audio.h"
#include "platform/core/Random.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/ui/EventSystem.h"
#include "profile/GameManager.h"
#include "progression/ChallengeConfigs.h"
#include "progression/PowerUpConfigs.h"

namespace swtest {

struct CollectionScene : ::testing::Test {
    sw::log::Capture logs;

    // The home scene by default; the game scene holds a collection screen of its own.
    // `savedShop`, when given, is the stored "SHOP" document the run starts with.
    // `beforeLoad` runs on the fresh engine just before the scene loads.
    void open(const std::string& scene = "HomeScene", const std::string& savedShop = "",
              const std::function<void()>& beforeLoad = {}) {
        freshEngine();
        if (!savedShop.empty()) sw::prefs().setString("SHOP", savedShop);
        if (beforeLoad) beforeLoad();
        sw::ui::install();
        sw::ShopConfig::Unload();
        sw::PowerUpConfigs::Unload();
        sw::ChallengeConfigs::Unload();
        sw::GameManager::isGameOver = false;
        sw::rnd::seed(7);
        sw::scenes::loadIndex();
        ASSERT_TRUE(sw::scenes::loadNow(scene));
        runFor(0.3);
        ASSERT_TRUE(shop()) << "the scene holds the collection screen";
    }
    void TearDown() override {
        stopEngine();
        sw::ShopConfig::Unload();
        sw::setPrefs(sw::makeMemoryPrefs());
    }

    static sw::KnifeShop* shop() { return sw::KnifeShop::intance.get(); }
    static sw::ShopConfig& cfg() { return sw::ShopConfig::Instance(); }
    static sw::PageView* pages() { return sw::world().findObjectOfType<sw::PageView>(); }
    static sw::SceneObject* screen() { return shop()->shopUIParent.get(); }

    // Opens the screen and lets the scroller take its first frame.
    void show() {
        shop()->showShop();
        runFor(0.1);
        ASSERT_NE(pages(), nullptr);
    }
    // Scrolls to a page at once (as the scroller does when it lands on it).
    static void toPage(int page) { pages()->SetPage(page); }
    static void tapKnife(int page, int index) { shop()->tile(page, index)->OnClick(); }

    static std::string stored() { return sw::prefs().getString("SHOP"); }
    static bool unlocked(int page, int index) { return cfg().item(page, index)->unLock; }
    static std::pair<int, int> equipped() { return {cfg().shopSelected, cfg().indexSelected}; }

    // Messages on screen or waiting, oldest first.
    static std::vector<std::string> toasts() {
        std::vector<std::string> out;
        sw::Toast* t = sw::Toast::instance.get();
        if (!t) return out;
        if (t->isShowing)
            if (sw::ui::RectTransform* m = t->messageTransform.get())
                if (sw::ui::Label* l = m->getComponent<sw::ui::Label>()) out.push_back(l->text);
        for (auto& q : t->queue) out.push_back(q.msg);
        return out;
    }
    // How often a clip started since the last clearSounds.
    static int started(const std::string& clip) {
        int n = 0;
        sw::audio::NullAudioDevice* dev = sw::audio::nullDevice();
        if (!dev) return 0;
        for (auto& e : dev->events())
            if (e.kind == sw::audio::SoundEvent::Kind::Start && e.clip == clip) ++n;
        return n;
    }
    static void clearSounds() {
        if (sw::audio::NullAudioDevice* dev = sw::audio::nullDevice()) dev->clearEvents();
    }
};

}  // namespace swtest
