// The play scene's settings panel: wired once before its first frame, shown by showUI.
#include "HomeFixture.h"
#include "gameplay/GamePlayManager.h"
#include "home/SettingUI.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Automation.h"
#include "profile/GameManager.h"

using namespace sw;

namespace {

// Checks the settings panel that lives in the scene and is reached through SettingUI::intance. It
// reads the saved settings and adds its listeners when the scene starts, so a test has to save its
// values before calling open(). Showing and hiding only switch UIParent. While the panel is up,
// taps and throw keys must not reach the game behind it, which the tests read from the count of
// throw sounds.
struct SettingUITest : hometest::HomeTest {};

TEST_F(SettingUITest, ShowsTheSettingsOfItsStartAndWritesThemBack) {
    GameManager::setSound(false);
    open("ShowcaseHome");
    sw::SettingUI* panel = sw::SettingUI::intance.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->UIParent->activeSelf()) << "hidden until asked";
    EXPECT_FALSE(panel->soundToggle->isOn());
    EXPECT_TRUE(panel->vibrationToggle->isOn());
    EXPECT_EQ(panel->soundToggle->onValueChanged.count(), 1u);

    panel->showUI();
    panel->showUI();
    swtest::runFor(0.05);
    EXPECT_TRUE(panel->UIParent->activeSelf());
    EXPECT_EQ(panel->soundToggle->onValueChanged.count(), 1u) << "wired once, not per showing";

    flip(panel->soundToggle.get());
    EXPECT_TRUE(GameManager::Sound());
    // An exact count of 1 also shows that neither setting the switch at the start nor the two
    // showUI calls made a click.
    EXPECT_EQ(starts("Sounds/button_click"), 1) << "the sample click";
    flip(panel->vibrationToggle.get());
    EXPECT_EQ(sw::prefs().getInt("GameVibration", -1), 0);
    // Vibration started as on, so this flip turned it off, and only switching it on gives a buzz.
    EXPECT_EQ(buzzes, 0);

    panel->hideUI();
    EXPECT_FALSE(panel->UIParent->activeSelf());
}

TEST_F(SettingUITest, ThePlayScreensSettingsButtonOpensThePanelWithoutThrowing) {
    open("GameScene");
    swtest::runFor(0.5);  // a knife in the hand
    sw::SettingUI* panel = sw::SettingUI::intance.get();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(sw::GamePlayManager::instance.get(), nullptr);
    ASSERT_FALSE(panel->UIParent->activeSelf());
    ASSERT_TRUE(sw::ui::tap("GameScene/Canvas/PlayLayout/Settings"));
    swtest::runFor(0.6);
    EXPECT_TRUE(panel->UIParent->activeSelf());
    EXPECT_EQ(starts("Sounds/knife_throw"), 0) << "the tap was the button's, not a throw";
    EXPECT_EQ(GameManager::score(), 0);
    // Nor do the throw keys of the keyboard and the gamepad.
    for (sw::input::Key k : {sw::input::Key::Space, sw::input::Key::Enter, sw::input::Key::PadA}) {
        // Each key is pressed and released before frames run, and gets its own 0.1 s so that one
        // throw could not hide another.
        sw::input::injectKey(k, true);
        sw::input::injectKey(k, false);
        swtest::runFor(0.1);
    }
    EXPECT_EQ(starts("Sounds/knife_throw"), 0) << "a key behind the panel";
    // The keys must not close the panel either; only Resume does that below.
    EXPECT_TRUE(panel->UIParent->activeSelf());
    // Taps on the panel do not reach the fire button under it either.
    ASSERT_TRUE(sw::ui::tap("SettingUI/Panel/Card/Resume"));
    swtest::runFor(0.6);
    EXPECT_FALSE(panel->UIParent->activeSelf());
    EXPECT_EQ(starts("Sounds/knife_throw"), 0);
    // The fire button itself still throws, by tap and by key.
    ASSERT_TRUE(sw::ui::tap("GameScene/Canvas/FireButton"));
    swtest::runFor(0.6);
    EXPECT_EQ(starts("Sounds/knife_throw"), 1);
    sw::input::injectKey(sw::input::Key::Space, true);
    sw::input::injectKey(sw::input::Key::Space, false);
    swtest::runFor(0.6);
    EXPECT_EQ(starts("Sounds/knife_throw"), 2);
}

TEST_F(SettingUITest, APanelOfALaterSceneTakesOverOnceTheFirstIsGone) {
    open("ShowcaseHome");
    // Holds a reference and not a raw pointer, so the test can see that the first panel was
    // destroyed. The shared instance must then name the new panel, not stay empty.
    sw::Ref<sw::SettingUI> first = sw::SettingUI::intance;
    ASSERT_TRUE(first);
    open("ShowcaseHome");
    EXPECT_FALSE(first) << "it went with its scene";
    EXPECT_TRUE(sw::SettingUI::intance) << "the new scene's panel";
}

}  // namespace
