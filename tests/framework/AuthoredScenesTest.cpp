// The authored scenes and templates of the framework, on the game's own assets: the start from the
// loading scene, the back key on the home screen, the message box template, the faded change.
#include <gtest/gtest.h>

#include "../support/RealScenes.h"

#include "framework/BaseScene.h"
#include "platform/ads/AdsModule.h"
#include "services/AdsController.h"
#include "services/GameConfig.h"
#include "framework/GameMaster.h"
#include "framework/GeneralFunction.h"
#include "framework/GUIManager.h"
#include "framework/MessageBox.h"
#include "framework/ScreenFader.h"
#include "framework/Toast.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "profile/CUtils.h"
#include "services/SoundManager.h"

using namespace sw;

namespace {

using swtest::runFor;
constexpr float kDt = swtest::kSceneDt;

struct AuthoredScenes : ::testing::Test {
    void SetUp() override {
        swtest::freshEngine();
    }
    void TearDown() override { swtest::stopEngine(); }
    // Presses and releases Escape with a frame after each injection, so the engine sees the key
    // down in one frame and up in the next. Injecting both before a single frame could hide the
    // press.
    static void releaseBack() {
        sw::input::injectKey(sw::input::Key::Escape, true);
        sw::engine::frame(kDt);
        sw::input::injectKey(sw::input::Key::Escape, false);
        sw::engine::frame(kDt);
    }
    // Reads through Toast::instance without a check, so it can be used only after startAtHome()
    // has brought the toast up.
    static std::string toastText() { return Toast::instance->messageTransform->getComponent<sw::ui::Label>()->text; }
    // Loads the first scene and lets it run by itself: the half second is the time the loading
    // scene has to finish its items and move on to HomeScene.
    void startAtHome() {
        ASSERT_TRUE(sw::scenes::loadNow(sw::scenes::firstScene()));
        runFor(0.5);
        ASSERT_EQ(sw::scenes::activeName(), "HomeScene");
    }
};

TEST_F(AuthoredScenes, TheLoadingSceneLeadsHomeWithTheHolderAndTheAppleLabel) {
    sw::log::Capture log;
    EXPECT_EQ(sw::scenes::firstScene(), "LoadingScene");
    startAtHome();
    EXPECT_FALSE(log.contains(sw::log::Level::Error, "")) << "no error line on the way";
    ASSERT_TRUE(GameMaster::instance);
    EXPECT_TRUE(SoundManager::instance);
    EXPECT_TRUE(Toast::instance);
    EXPECT_TRUE(ScreenFader::instance);
    GeneralFunction* gf = GeneralFunction::intance.get();
    ASSERT_NE(gf, nullptr);
    EXPECT_EQ(gf->gameObject()->name, "GeneralFunction");
    EXPECT_EQ(gf->appleLbl->text, "500");
    EXPECT_NE(gf->can->camera(), nullptr) << "bound to the home scene's camera";
    EXPECT_EQ(GUIManager::Instance()->CurrentScene()->gameObject()->name, "HomeScene");
}

// The desktop ad service has to be running before startAtHome(), so that the facade finds it when
// the holder comes up. The further 1.6 seconds leave time for the rewarded video to load and for
// its event to be passed on in a later frame.
TEST_F(AuthoredScenes, TheHolderCarriesTheAdsFacadeFedThroughItsStepCaller) {
    sw::ads::startDesktopService(sw::ads::Mode::Reward, 3, sw::ads::DesktopAdService::Clock::Frames);
    sw::log::Capture log;
    startAtHome();
    runFor(1.6);
    ASSERT_TRUE(sw::AdsController::instance);
    ASSERT_TRUE(sw::GameConfig::instance);
    EXPECT_EQ(sw::AdsController::instance->gameObject(), GameMaster::instance->gameObject());
    EXPECT_EQ(sw::GameConfig::instance->gameObject(), GameMaster::instance->gameObject());
    EXPECT_GT(sw::GameConfig::instance->rewardedVideoPeriod, 0);
    ASSERT_NE(sw::AdsController::instance->rewardBasedVideo, nullptr);
    EXPECT_TRUE(sw::AdsController::instance->rewardBasedVideo->IsLoaded());
    EXPECT_TRUE(log.contains("HandleRewardBasedVideoLoaded event received")) << "handed over by the step caller";
    EXPECT_EQ(sw::ads::desktopService()->lastUnitId(), sw::GameConfig::instance->unitIds.androidRewarded);
    sw::ads::stopDesktopService();
}

TEST_F(AuthoredScenes, BackKeyOnTheHomeScreenAsksOnceThenQuits) {
    startAtHome();
    releaseBack();
    EXPECT_FALSE(sw::device::quitRequested());
    EXPECT_TRUE(Toast::instance->isShowing);
    EXPECT_EQ(toastText(), "Press again to exit game");
    // One second later the first press must still count, so the second one quits instead of asking
    // again.
    runFor(1.0);
    releaseBack();
    EXPECT_TRUE(sw::device::quitRequested());
    EXPECT_EQ(sw::device::exitCode(), 0);
}

TEST_F(AuthoredScenes, TheMessageBoxTemplateBindsYesLeftCancelRightAndClose) {
    startAtHome();
    GUIManager* gui = GUIManager::Instance();
    int yes = 0;
    gui->ShowMessageBox("UNLOCK", "Spend 250 apples?", MESSAGETYPE::YES_NO, [&] { ++yes; });
    // This pointer stays usable through all three messages, because the manager keeps one box and
    // fills it again for each ShowMessageBox() call.
    MessageBox* box = gui->messageBox.get();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->gameObject()->parent(), GUIManager::Instance()->CurrentScene()->popupPanel.get());
    EXPECT_EQ(box->txtTitle->text, "UNLOCK");
    EXPECT_FALSE(box->btnOk->gameObject()->activeSelf());
    runFor(0.4);
    box->btnRight->click();
    runFor(0.4);
    EXPECT_EQ(yes, 0);
    EXPECT_FALSE(box->gameObject()->activeSelf());

    gui->ShowMessageBox("Sure?", MESSAGETYPE::YES_NO, [&] { ++yes; });
    // No frames run between the click and the check, so the callback has to run inside click()
    // itself and not at the end of the closing animation.
    box->btnLeft->click();
    EXPECT_EQ(yes, 1);

    // Posted while the box is still closing after Yes. The box must switch to its OK layout and
    // stay usable, and the count of 1 from the Yes click must not change when it is closed.
    gui->ShowMessageBox("Hello", MESSAGETYPE::OK, [&] { ++yes; });
    EXPECT_TRUE(box->btnOk->gameObject()->activeSelf());
    box->gameObject()->findChild("Panel/Close")->getComponent<sw::ui::Button>()->click();
    runFor(0.4);
    EXPECT_EQ(yes, 1) << "the close button does not run the callback";
    EXPECT_FALSE(box->gameObject()->activeSelf());
}

// The cover is on as soon as the change is asked for, the new scene is active within half a
// second, and the cover is off again within the next half.
TEST_F(AuthoredScenes, AFadedReturnHomeKeepsTheLiveAppleLabelAndUncovers) {
    startAtHome();
    GeneralFunction* gf = GeneralFunction::intance.get();
    auto* cover = ScreenFader::instance->getComponent<sw::ui::Image>();
    CUtils::LoadScene("Home", true);
    EXPECT_TRUE(cover->enabled());
    runFor(0.5);
    // The active name is the name that was asked for, here the short "Home", whereas the loading
    // scene led to "HomeScene".
    EXPECT_EQ(sw::scenes::activeName(), "Home");
    EXPECT_EQ(GeneralFunction::intance.get(), gf) << "the home scene's copy gave way to the live one";
    runFor(0.5);
    EXPECT_FALSE(cover->enabled());
    std::vector<GameMaster*> holders;
    // The home scene is entered twice in this test, so a second holder would show up here if the
    // first had not been recognised.
    sw::world().findObjectsOfType(holders, true);
    EXPECT_EQ(holders.size(), 1u);
}

}  // namespace
