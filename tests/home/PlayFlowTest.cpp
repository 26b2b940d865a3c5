// From the home screen into a run and, once the run ends, into the next one, on the game's assets.
#include <gtest/gtest.h>

#include "../support/RealScenes.h"
#include "gameplay/GamePlayManager.h"
#include "outcome/RunEndFallback.h"
#include "gameplay/RunSeams.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Automation.h"
#include "platform/ui/EventSystem.h"
#include "profile/GameManager.h"

using namespace sw;

namespace {

using swtest::runFor;

// Starts the game at its first scene and follows the way into a run, and from an ended run into
// the next. Tests run the engine for set times and compare the active scene or the GamePlayManager
// instance before and after a change is due.
struct PlayFlow : ::testing::Test {
    void SetUp() override {
        swtest::freshEngine();
        sw::ui::install();
        ASSERT_TRUE(sw::scenes::loadNow(sw::scenes::firstScene()));
        runFor(0.5);
        ASSERT_EQ(sw::scenes::activeName(), "HomeScene");
    }
    void TearDown() override {
        // The hook is static and would outlive the engine, so it is cleared before the next test.
        sw::RunSeams::continueGameOver = nullptr;
        swtest::stopEngine();
    }
};

TEST_F(PlayFlow, PlayButtonStartsARunBehindTheFader) {
    ASSERT_TRUE(sw::ui::tap("HomeScene/Canvas/Menu/Play"));
    runFor(0.2);
    EXPECT_EQ(sw::scenes::activeName(), "HomeScene") << "the fader covers the screen first";
    runFor(2.0);
    EXPECT_EQ(sw::scenes::activeName(), "GameScene");
    EXPECT_TRUE(sw::GamePlayManager::instance);
}

TEST_F(PlayFlow, AFinishedRunStartsAgainUntilTheGameOverScreensExist) {
    sw::outcome::installRunEndFallback();
    ASSERT_TRUE(sw::scenes::loadNow("GameScene"));
    runFor(0.5);
    sw::Ref<sw::GamePlayManager> first = sw::GamePlayManager::instance;
    ASSERT_TRUE(first);
    first->GameOver();
    // Checks 0.2 s before the restart is due; the next 0.5 s ends 0.3 s after it, when the old
    // manager must be gone.
    runFor(sw::outcome::kRestartDelay - 0.2);
    EXPECT_TRUE(first) << "the ended run stays on screen for a moment";
    runFor(0.5);
    EXPECT_FALSE(first);
    EXPECT_TRUE(sw::GamePlayManager::instance) << "a fresh run";
    EXPECT_FALSE(GameManager::isGameOver);
}

}  // namespace
