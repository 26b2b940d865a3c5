// The persistent apple label and the back key's press-twice-to-quit window.
#include "FrameworkFixture.h"
#include "framework/GeneralFunction.h"
#include "framework/Toast.h"
#include "platform/core/Device.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "profile/GameManager.h"

using namespace sw;

namespace {

// Checks the persistent GeneralFunction object by stepping real frames and reading its public
// state. SetUp clears the input, then instantiates a toast and the object under test from
// templates and steps one frame before the test body. The back-key tests inject a press and a
// release, then compare the quit request, the toast and EscTime. The others change the profile,
// the cameras, the scene or the number of copies and check what the one live object makes of it.
struct GeneralFunctionTest : fwtest::FrameworkTest {
    GeneralFunction* gf = nullptr;
    Toast* toast = nullptr;
    void SetUp() override {
        FrameworkTest::SetUp();
        // Key state lives outside the scene, so it is cleared both here and in TearDown to keep a
        // held key from leaking into the next test.
        sw::input::reset();
        sw::input::installSystem();
        toast = sw::Template::load("GUIs/TestToast")->instantiate()->getComponent<Toast>();
        gf = sw::Template::load("GUIs/TestGeneral")->instantiate()->getComponent<GeneralFunction>();
        fwtest::frames(1);
    }
    void TearDown() override {
        sw::input::reset();
        FrameworkTest::TearDown();
    }
    static void releaseBack() {
        // The key is held for one whole frame and let go on the next, so the release is seen on
        // the second frame. Two calls with a wait of t between them are therefore t plus two
        // frames apart.
        sw::input::injectKey(sw::input::Key::Escape, true);
        fwtest::frames(1);
        sw::input::injectKey(sw::input::Key::Escape, false);
        fwtest::frames(1);
    }
    std::string apples() const { return gf->appleLbl->text; }
};

TEST_F(GeneralFunctionTest, ASecondReleaseWithinThreeSecondsQuits) {
    fwtest::runFor(5);
    releaseBack();
    EXPECT_FALSE(sw::device::quitRequested());
    EXPECT_TRUE(toast->isShowing);
    EXPECT_EQ(toast->messageTransform->getComponent<sw::ui::Label>()->text, "Press again to exit game");
    // The gap between releases is 2.9 s plus two frames, just inside the three-second window.
    fwtest::runFor(2.9);
    releaseBack();
    EXPECT_TRUE(sw::device::quitRequested());
    EXPECT_EQ(sw::device::exitCode(), 0);
}

TEST_F(GeneralFunctionTest, AReleaseThreeSecondsOrMoreLaterShowsTheMessageAgain) {
    fwtest::runFor(5);
    releaseBack();
    // EscTime holds the time of the last counted release. The difference checked below shows that
    // the late release overwrote it and so opened a new window.
    float first = gf->EscTime;
    fwtest::runFor(3.0);
    releaseBack();
    EXPECT_FALSE(sw::device::quitRequested());
    EXPECT_NEAR(gf->EscTime - first, 3.0 + fwtest::kDt * 2, 1e-3) << "the window restarts";
    // The message shows for 2.0 s, then slides out for 1.0 s.
    EXPECT_TRUE(toast->isShowing);
    fwtest::runFor(3.05);
    EXPECT_FALSE(toast->isShowing);
}

TEST_F(GeneralFunctionTest, TheFirstReleaseNeverQuitsEvenRightAfterStart) {
    // This early, an unset release time read as 0 would fall within three seconds of now and make
    // the very first release quit.
    ASSERT_LT(sw::Time::time(), 1.0);
    releaseBack();
    EXPECT_FALSE(sw::device::quitRequested());
    EXPECT_TRUE(toast->isShowing);
}

TEST_F(GeneralFunctionTest, WithoutAToastTheMessageIsAnErrorLineAndNothingElse) {
    // Destroyed at once rather than at the end of a frame, so the toast is already gone when the
    // release is handled.
    sw::world().destroyImmediate(toast->gameObject());
    sw::log::Capture log;
    releaseBack();
    EXPECT_TRUE(log.contains(sw::log::Level::Error, "No toast"));
    EXPECT_FALSE(sw::device::quitRequested());
}

TEST_F(GeneralFunctionTest, TheLabelShowsTheApplesAndFollowsTheProfile) {
    EXPECT_EQ(apples(), "500");
    GameManager::setApple(731);
    EXPECT_EQ(apples(), "731");
}

TEST_F(GeneralFunctionTest, ALaterCopyRemovesItselfAndTheLiveOneKeepsItsState) {
    EXPECT_TRUE(gf->gameObject()->persistent());
    EXPECT_EQ(gf->gameObject()->name, "GeneralFunction(Clone)");
    fwtest::runFor(4);
    releaseBack();
    float esc = gf->EscTime;
    sw::SceneObject* copy = sw::Template::load("GUIs/TestGeneral")->instantiate();
    sw::ObjRef copyRef(copy);
    // The copy is switched off before instantiate returns, and the object itself is gone a frame
    // later, which the reference shows by turning false.
    EXPECT_FALSE(copy->activeSelf());
    fwtest::frames(1);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(GeneralFunction::intance.get(), gf);
    EXPECT_EQ(gf->EscTime, esc);
    // A change after the copy is gone shows that its removal did not cut the live label off from
    // the profile.
    GameManager::setApple(12);
    EXPECT_EQ(apples(), "12");
}

TEST_F(GeneralFunctionTest, TheCanvasIsReboundToTheNewCameraOnTheFirstFrameWithoutOne) {
    EXPECT_EQ(gf->can->renderMode, sw::ui::RenderMode::Camera);
    EXPECT_EQ(gf->can->camera(), nullptr);
    sw::SceneObject* cam = sw::world().create("Main Camera");
    cam->addComponent<sw::Camera>();
    fwtest::frames(1);
    EXPECT_EQ(gf->can->camera(), cam);
    // With the bound camera destroyed, the canvas is left without one, and the next frame must
    // pick up the replacement.
    sw::world().destroyImmediate(cam);
    sw::SceneObject* next = sw::world().create("Main Camera");
    next->addComponent<sw::Camera>();
    fwtest::frames(1);
    EXPECT_EQ(gf->can->camera(), next);
}

TEST_F(GeneralFunctionTest, LoadedSceneNameIsTheActiveScene) {
    ASSERT_TRUE(sw::scenes::loadNow("Home"));
    EXPECT_EQ(gf->LoadedSceneName(), "Home");
    gf->LoadSceneByName("GameScene");
    // The load is requested by the call above and has taken effect once a frame has passed.
    fwtest::frames(1);
    EXPECT_EQ(gf->LoadedSceneName(), "GameScene");
}

}  // namespace
