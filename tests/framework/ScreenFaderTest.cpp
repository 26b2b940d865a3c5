// The faded scene change: cover and "fade_out", the load 0.37 s later, "fade_in", cover off.
#include "FrameworkFixture.h"
#include "framework/ScreenFader.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "profile/CUtils.h"

using namespace sw;

namespace {

// Runs faded scene changes frame by frame and watches three things: the cover image, the animator
// state and the active scene. The fader is created after Home is loaded and keeps working across
// the later load, so one pointer serves the whole test. Its image is switched off at the start, so
// covered() turning true means that a fade has begun.
struct ScreenFaderTest : fwtest::FrameworkTest {
    ScreenFader* fader = nullptr;
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(sw::scenes::loadNow("Home"));
        fader = sw::Template::load("GUIs/TestFader")->instantiate()->getComponent<ScreenFader>();
        fader->getComponent<sw::ui::Image>()->setEnabled(false);
        fwtest::frames(1);
    }
    bool covered() const { return fader->getComponent<sw::ui::Image>()->enabled(); }
    std::string state() const { return fader->getComponent<sw::Animator>()->getCurrentAnimatorStateInfo(0).name; }
};

TEST_F(ScreenFaderTest, AFadedChangeCoversLoadsAndUncovers) {
    EXPECT_EQ(ScreenFader::instance.get(), fader);
    double start = sw::Time::time(), loadedAt = -1, uncoveredAt = -1;
    std::string stateAfterLoad;
    int64_t loadFrame = -1;
    // The listener notes the time and frame of the load. It writes to locals by reference, so it
    // has to be removed before the test returns.
    int listener = sw::scenes::addLoadedListener([&](const std::string&) {
        loadedAt = sw::Time::time();
        loadFrame = sw::Time::frameCount();
    });
    fader->GotoScene("GameScene");
    EXPECT_TRUE(covered());
    // One second is enough for the whole change: 0.37 s to the load and 0.37 s more until the
    // cover goes, 0.74 s in all plus frame rounding.
    while (sw::Time::time() - start < 1.0) {
        fwtest::frames(1);
        // The trigger set at the load is taken on the animator's next step.
        if (loadFrame >= 0 && sw::Time::frameCount() == loadFrame + 1) stateAfterLoad = state();
        if (loadedAt < 0) {
            EXPECT_EQ(state(), "ScreenFader_Out");
        }
        // Keeps the first uncovered frame only, as later frames would otherwise overwrite the
        // time.
        if (uncoveredAt < 0 && !covered()) uncoveredAt = sw::Time::time();
    }
    sw::scenes::removeLoadedListener(listener);
    EXPECT_EQ(sw::scenes::activeName(), "GameScene");
    // Delays end on a frame boundary, so the load may come up to one frame after the exact
    // duration.
    EXPECT_NEAR(loadedAt - start, ScreenFader::DURATION, fwtest::kDt + 1e-6);
    EXPECT_EQ(stateAfterLoad, "ScreenFader_In");
    EXPECT_NEAR(uncoveredAt - loadedAt, ScreenFader::DURATION, fwtest::kDt + 1e-6);
}

TEST_F(ScreenFaderTest, ByBuildIndexToo) {
    fader->GotoScene(sw::scenes::indexOf("GameScene"));
    // Just past the 0.37 s after which the load is due.
    fwtest::runFor(0.4);
    EXPECT_EQ(sw::scenes::activeName(), "GameScene");
}

TEST_F(ScreenFaderTest, AnUnknownSceneLeavesTheScreenUncovered) {
    sw::log::Capture log;
    // Neither a bad name nor a bad index may raise the cover, since without a load nothing would
    // follow to take it off again.
    fader->GotoScene("Nowhere");
    fader->GotoScene(42);
    EXPECT_FALSE(covered());
    fwtest::runFor(0.5);
    EXPECT_EQ(sw::scenes::activeName(), "Home");
    EXPECT_TRUE(log.contains(sw::log::Level::Error, "Nowhere"));
}

TEST_F(ScreenFaderTest, ASceneLoadedWithoutAFadeOutIsNotFadedIn) {
    // Loads past the fader. It hears of the new scene all the same but must stay idle, because it
    // did not start this change.
    sw::scenes::load("GameScene");
    fwtest::runFor(0.5);
    EXPECT_FALSE(covered());
    EXPECT_NE(state(), "ScreenFader_In");
}

TEST_F(ScreenFaderTest, PreferenceHelpersFadeThroughTheLiveFaderOrLoadAtOnce) {
    CUtils::LoadScene("GameScene", true);
    EXPECT_TRUE(covered());
    fwtest::runFor(0.4);
    EXPECT_EQ(sw::scenes::activeName(), "GameScene");
    // With the 0.4 s before it this makes 0.9 s, so the first fade is over and the cover is off
    // before the fader is disabled.
    fwtest::runFor(0.5);

    // A disabled fader does not count as live, so the reload logs an error and goes ahead without
    // a cover.
    fader->setEnabled(false);
    sw::log::Capture log;
    CUtils::ReloadScene(true);
    EXPECT_TRUE(log.contains(sw::log::Level::Error, "No screen fader"));
    fwtest::frames(1);
    EXPECT_FALSE(covered());
    EXPECT_EQ(sw::scenes::activeName(), "GameScene");
}

}  // namespace
