// Scene roots, the loading sequence, the quit request and the framework holder.
#include <vector>

#include "FrameworkFixture.h"
#include "framework/BaseScene.h"
#include "framework/GameMaster.h"
#include "framework/GUIManager.h"
#include "framework/ILoadingItem.h"
#include "framework/JobWorker.h"
#include "framework/LoadingScene.h"
#include "platform/core/Device.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/World.h"

using namespace sw;

namespace {

// Loads whole test scenes and checks what their roots set off: registration with the GUI manager,
// loading items, quit handling, dialogs and the persistent framework holder. Probe items placed in
// the Boot scene write their labels to a shared journal when the loading sequence calls them, so a
// test can compare both order and count. The journal is static and outlives a test, so SetUp
// empties it before a scene is loaded.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class ItemProbe : public sw::Component, public ILoadingItem {
public:
    std::string label;
    // Exposes the label as a field so that scene data can name the probes, here "A" and "B".
    static void fields(sw::Fields<ItemProbe>& f) { f.add("label", &ItemProbe::label); }
    void OnLoadData() override {
        // The suffix appears if an item runs while a scene load is in progress. Comparing with
        // plain "A" and "B" thus also proves that the items ran outside one.
        journal().push_back(label + (sw::scenes::loading() ? " while loading" : ""));
    }
};
// Runs during static initialisation, so the type is known before a test loads a scene that uses
// it. Nothing reads the constant itself.
[[maybe_unused]] const bool kItemProbeDeclared = SW_REGISTER_COMPONENT(ItemProbe);

struct SceneFlowTest : fwtest::FrameworkTest {
    void SetUp() override {
        FrameworkTest::SetUp();
        journal().clear();
    }
};

TEST_F(SceneFlowTest, ARootRegistersWithTheManagerAndHearsItsFirstFrameEnd) {
    ASSERT_TRUE(sw::scenes::loadNow("GameScene"));
    // No frame is stepped before these checks, so the root must have registered by the time
    // loadNow returns.
    BaseScene* root = sw::world().find("GameRoot")->getComponent<BaseScene>();
    EXPECT_EQ(GUIManager::Instance()->CurrentScene(), root);
    EXPECT_NE(sw::world().find("Temp Instance of GUIManager"), nullptr) << "no manager in the scene";
    EXPECT_TRUE(sw::device::screenNeverSleeps());
}

TEST_F(SceneFlowTest, LoadingItemsRunInOrderOnceThenTheHomeSceneOpens) {
    ASSERT_TRUE(sw::scenes::loadNow("Boot"));
    EXPECT_TRUE(journal().empty()) << "the items run at the end of the root's first frame";
    fwtest::frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(sw::scenes::activeName(), "Boot");
    // The items ran on the first frame with Boot still active. The next scene opens within this
    // further 0.3 s, and the journal must not grow meanwhile.
    fwtest::runFor(0.3);
    EXPECT_EQ(sw::scenes::activeName(), "HomeScene");
    EXPECT_EQ(journal().size(), 2u);
}

TEST_F(SceneFlowTest, ALoadingItemWithoutTheInterfaceIsSkippedWithAnError) {
    ASSERT_TRUE(sw::scenes::loadNow("Boot"));
    auto* loading = sw::world().find("LoadingRoot")->getComponent<LoadingScene>();
    // The list becomes A, Popup, B, which is why the error names index 1. The insertion has to
    // come before the first frame, since the items run at its end.
    loading->loadingItems.insert(loading->loadingItems.begin() + 1, sw::ObjRef(sw::world().find("LoadingRoot/Popup")));
    sw::log::Capture log;
    fwtest::frames(2);
    EXPECT_TRUE(log.contains(sw::log::Level::Error, "Loading item 1 \"Popup\" has no ILoadingItem"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(SceneFlowTest, QuitRequestClearsTheSceneOnceAndLetsTheAppQuit) {
    ASSERT_TRUE(sw::scenes::loadNow("GameScene"));
    BaseScene* root = sw::world().find("GameRoot")->getComponent<BaseScene>();
    int cleared = 0;
    // The counter tells a hook that ran once from one that ran on both requests. The second
    // request must still be allowed although nothing is left to clear.
    root->onSceneClearing = [&] { ++cleared; };
    EXPECT_TRUE(sw::device::requestQuit());
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(sw::device::requestQuit());
    EXPECT_EQ(cleared, 1) << "the hook is one-shot and the handler is off";
}

TEST_F(SceneFlowTest, AnImmediateLoadLeavesNoQuitHandlerBehind) {
    ASSERT_TRUE(sw::scenes::loadNow("GameScene"));
    int cleared = 0;
    sw::world().find("GameRoot")->getComponent<BaseScene>()->onSceneClearing = [&] { ++cleared; };
    // This load replaces the root without a quit request. The count must stay 0 through both the
    // load and the later request, so neither may reach the old root's hook.
    ASSERT_TRUE(sw::scenes::loadNow("Home"));
    sw::device::requestQuit();
    EXPECT_EQ(cleared, 0);
}

TEST_F(SceneFlowTest, SceneButtonsOpenThePowerUpAndChallengeScreens) {
    ASSERT_TRUE(sw::scenes::loadNow("GameScene"));
    BaseScene* root = sw::world().find("GameRoot")->getComponent<BaseScene>();
    root->OnClickShowPowerUp();
    GUIManager* gui = GUIManager::Instance();
    // The open dialog is filed under its template path and, as checked next, parented to the popup
    // panel of the root whose button was clicked.
    ASSERT_EQ(gui->dictTempDialog.count("GUIs/Dialogs/PowerUp/PowerUpDialog"), 1u);
    EXPECT_EQ(gui->dialogs.front()->gameObject()->parent(), root->popupPanel.get());
    sw::log::Capture log;
    root->OnClickShowChallenge();  // no such template in these assets
    EXPECT_TRUE(log.contains(sw::log::Level::Error, "GUIs/Dialogs/Challenge/ChallengeDialog"));
    // The failed open leaves the list as it was, with the power-up dialog as its one entry.
    EXPECT_EQ(gui->dialogs.size(), 1u);
}

TEST_F(SceneFlowTest, TheHolderIsClonedOnceAndSurvivesSceneChanges) {
    // Static because the callback below captures nothing and sits on an object that outlives scene
    // changes. It is cleared in case the test is repeated in one process.
    static std::vector<std::string> entered;
    entered.clear();
    ASSERT_TRUE(sw::scenes::loadNow("Home"));
    GameMaster* holder = GameMaster::instance.get();
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->gameObject()->persistent());
    // Set after Home has loaded, yet "Home" is still expected, so the report comes on the
    // following frame. For "GameScene" the callback receives "Game", not the full scene name.
    JobWorker::instance->onEnterScene = [](const std::string& s) { entered.push_back(s); };
    fwtest::frames(1);
    ASSERT_TRUE(sw::scenes::loadNow("GameScene"));
    fwtest::frames(1);
    EXPECT_EQ(GameMaster::instance.get(), holder);
    std::vector<GameMaster*> all;
    // The flag includes inactive objects, so a switched-off duplicate would be counted as well.
    sw::world().findObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(entered, (std::vector<std::string>{"Home", "Game"}));
}

TEST_F(SceneFlowTest, ASecondHolderRemovesItselfAtOnce) {
    ASSERT_TRUE(sw::scenes::loadNow("Home"));
    GameMaster* holder = GameMaster::instance.get();
    sw::SceneObject* dup = sw::world().create("Duplicate");
    sw::ObjRef dupRef(dup);
    JobWorker* firstWorker = JobWorker::instance.get();
    // The order matters: adding the holder switches the object off at once, so the worker added
    // next lands on an inactive object and does not replace the live one.
    dup->addComponent<GameMaster>();
    dup->addComponent<JobWorker>();
    EXPECT_FALSE(dup->activeSelf());
    EXPECT_EQ(JobWorker::instance.get(), firstWorker) << "its parts never start";
    fwtest::frames(1);
    EXPECT_FALSE(dupRef);
    EXPECT_EQ(GameMaster::instance.get(), holder);
}

}  // namespace
