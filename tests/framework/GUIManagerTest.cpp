// The dialog manager: per-scene clone cache, the dialogs list, the six steps of a dialog, the
// message box, and leaving the scene.
#include "FrameworkFixture.h"
#include "framework/BaseScene.h"
#include "framework/GUIManager.h"
#include "framework/MessageBox.h"
#include "platform/core/Device.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/World.h"

using namespace sw;

namespace {

// Adds nothing to BaseDialog except a type of its own, so the tests can ask for a class that a
// template does or does not have.
class OtherDialog : public BaseDialog {
public:
    // Passes on the base class's fields, so that "panel" in the template is still read for this
    // type.
    template <class F>
    static void fields(F& f) {
        BaseDialog::fields(f);
    }
};
// The initialiser runs before main, so the type name is known before any template that mentions it
// is loaded. The constant itself is never read.
[[maybe_unused]] const bool kOtherDialogDeclared = SW_REGISTER_COMPONENT(OtherDialog);

constexpr const char* kTest = "GUIs/Dialogs/Test";

// Starts each test in the Home scene, loaded through its alias. The base SetUp must run first, as
// it installs the assets and resets the engine; the single frame lets the scene start before its
// manager and root are fetched.
struct GUIManagerTest : fwtest::FrameworkTest {
    GUIManager* gui = nullptr;
    BaseScene* root = nullptr;
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(sw::scenes::loadNow("Home"));
        fwtest::frames(1);
        gui = GUIManager::Instance();
        root = gui->CurrentScene();
        ASSERT_NE(root, nullptr);
    }
    sw::SceneObject* popup() const { return root->popupPanel.get(); }
    static float scaleOf(BaseDialog* d) { return d->panel->localScale().x; }
};

TEST_F(GUIManagerTest, OpeningAPathClonesItOnceUnderThePopupPanel) {
    BaseDialog* d = gui->ShowDialog<BaseDialog>(kTest, 7);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->gameObject()->parent(), popup());
    EXPECT_EQ(d->gameObject()->name, "TestDialog(Clone)");
    EXPECT_EQ(std::any_cast<int>(d->data), 7);
    EXPECT_EQ(gui->dictTempDialog.size(), 1u);
    ASSERT_EQ(gui->dialogs.size(), 1u);

    gui->OnCloseDialog(d);
    fwtest::runFor(0.25);
    EXPECT_FALSE(d->gameObject()->activeSelf());
    EXPECT_TRUE(gui->dialogs.empty());

    // Moves the hidden clone away, so that the zero position checked below can only come from the
    // reopening.
    d->gameObject()->setLocalPosition({40, 50, 0});
    BaseDialog* again = gui->ShowDialog<BaseDialog>(kTest, 8);
    EXPECT_EQ(again, d) << "the hidden clone is reused";
    EXPECT_TRUE(d->gameObject()->activeSelf());
    EXPECT_EQ(d->gameObject()->localPosition(), sw::Vec3(0, 0, 0)) << "placement reset";
    EXPECT_EQ(popup()->childCount(), 1);
}

TEST_F(GUIManagerTest, ReopeningAShowingDialogListsItTwiceAndRestartsItsPanel) {
    int first = 0, second = 0;
    BaseDialog* d = gui->ShowDialog<BaseDialog>(kTest, 1, [&] { ++first; });
    fwtest::runFor(0.1);
    EXPECT_GT(scaleOf(d), 0.2f);
    gui->ShowDialog<BaseDialog>(kTest, 2, [&] { ++second; });
    EXPECT_EQ(scaleOf(d), 0.0f) << "panel restarts from scale 0";
    EXPECT_EQ(std::any_cast<int>(d->data), 2);
    EXPECT_EQ(gui->dialogs.size(), 2u);
    // The first animation would have ended now; the new one has not.
    fwtest::runFor(0.15);
    EXPECT_EQ(second, 0) << "the replaced animation does not fire the new callback";
    fwtest::runFor(0.1);
    EXPECT_EQ(first, 0) << "a replaced callback never runs";
    EXPECT_EQ(second, 1);
    gui->OnCloseDialog(d);
    EXPECT_EQ(gui->dialogs.size(), 1u) << "one close removes one entry";
}

TEST_F(GUIManagerTest, CallbackRunsOnceWhenThePanelReachesFullSizeAndNotOnClose) {
    int calls = 0;
    // The callback reads d by reference, and d is assigned only when ShowDialog() returns. This
    // works because the callback waits for the panel animation and does not run inside the call.
    BaseDialog* d = gui->ShowDialog<BaseDialog>(kTest, {}, [&] {
        ++calls;
        EXPECT_FLOAT_EQ(scaleOf(d), 1.0f);
    });
    // With frames of 0.0125 seconds this is 0.175 seconds, or 14 frames, two short of the 16 that
    // make up 0.2. The next three frames cross that mark.
    fwtest::runFor(0.2 - 2 * fwtest::kDt);
    EXPECT_EQ(calls, 0);
    fwtest::runFor(3 * fwtest::kDt);
    EXPECT_EQ(calls, 1);
    gui->OnCloseDialog(d);
    fwtest::runFor(0.3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(d->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(scaleOf(d), 0.0f);
}

// Backdrop takes index 0. The first dialog goes to index 1 with one cached clone, the second to 2
// with two. Reopening the first keeps the cache at two, so it moves to index 2 and pushes the
// other down to 1.
TEST_F(GUIManagerTest, TheDialogOpenedLastComesOnTop) {
    sw::world().create("Backdrop", popup());
    BaseDialog* a = gui->ShowDialog<BaseDialog>(kTest);
    EXPECT_EQ(a->gameObject()->siblingIndex(), 1) << "index = entries in the cache";
    BaseDialog* b = gui->ShowDialog<BaseDialog>("GUIs/Dialogs/Other");
    EXPECT_EQ(b->gameObject()->siblingIndex(), 2);
    gui->ShowDialog<BaseDialog>(kTest);
    EXPECT_EQ(a->gameObject()->siblingIndex(), 2);
    EXPECT_EQ(b->gameObject()->siblingIndex(), 1);
}

TEST_F(GUIManagerTest, CloseByPathOnlyClosesAShowingDialog) {
    gui->OnCloseDialogPath("GUIs/Dialogs/Never");
    BaseDialog* d = gui->ShowDialog<BaseDialog>(kTest);
    fwtest::runFor(0.25);
    gui->OnCloseDialogPath(kTest);
    EXPECT_TRUE(gui->dialogs.empty());
    fwtest::runFor(0.25);
    EXPECT_FALSE(d->gameObject()->activeSelf());
    gui->dialogs.push_back(d);  // a stale entry: a hidden dialog is not closed again
    gui->OnCloseDialogPath(kTest);
    EXPECT_EQ(gui->dialogs.size(), 1u);
}

// The placed dialog is opened directly and not through the manager, so it has no entry in the
// list. Closing it must not take out the entry of the test dialog that is showing at the same
// time.
TEST_F(GUIManagerTest, ClosingAScenePlacedDialogHidesItAndLeavesTheListAlone) {
    BaseDialog* placed = sw::world().find("Placed")->getComponent<BaseDialog>();
    gui->ShowDialog<BaseDialog>(kTest);
    placed->ShowDialog({}, {});
    placed->OnClickClose();
    EXPECT_EQ(gui->dialogs.size(), 1u);
    fwtest::runFor(0.25);
    EXPECT_FALSE(placed->gameObject()->activeSelf());
}

TEST_F(GUIManagerTest, BadPathsAndClassesGiveNoDialogAndRegisterNothing) {
    sw::log::Capture log;
    EXPECT_EQ(gui->ShowDialog<BaseDialog>("GUIs/Dialogs/Missing"), nullptr);
    EXPECT_TRUE(log.contains(sw::log::Level::Error, "GUIs/Dialogs/Missing"));
    EXPECT_EQ(gui->ShowDialog<BaseDialog>("GUIs/Dialogs/Plain"), nullptr);
    EXPECT_TRUE(log.contains(sw::log::Level::Error, "Template \"GUIs/Dialogs/Plain\" has no BaseDialog dialog"));
    // The template is found but holds a plain BaseDialog, so the clone must not stay behind in the
    // cache or the list; both are checked to be empty next.
    EXPECT_EQ(gui->ShowDialog<OtherDialog>(kTest), nullptr) << "a template without the requested class";
    EXPECT_TRUE(gui->dictTempDialog.empty());
    EXPECT_TRUE(gui->dialogs.empty());

    ASSERT_NE(gui->ShowDialog<OtherDialog>("GUIs/Dialogs/Other"), nullptr);
    EXPECT_NE(gui->ShowDialog<BaseDialog>("GUIs/Dialogs/Other"), nullptr) << "a base class fits";
    gui->ShowDialog<BaseDialog>(kTest);
    // Unlike the earlier request, this one meets a clone that is already cached, so the class
    // check has to cover the reuse path too, and it logs a different message.
    EXPECT_EQ(gui->ShowDialog<OtherDialog>(kTest), nullptr);
    EXPECT_TRUE(log.contains(sw::log::Level::Error, "is not a OtherDialog"));
}

TEST_F(GUIManagerTest, LeavingTheSceneForgetsTheClonesAndLoadsAfterAFifthOfASecond) {
    int cleared = 0;
    root->onSceneClearing = [&] { ++cleared; };
    BaseDialog* old = gui->ShowDialog<BaseDialog>(kTest);
    // The weak reference shows whether the clone was destroyed with its scene; the raw pointer
    // must not be used after the change.
    sw::Ref<BaseDialog> oldRef(old);
    // The clearing callback runs and the lists empty at once, while the scene itself changes only
    // after 0.2 seconds: Home is still active at 0.175 and GameScene is active at 0.225.
    gui->LoadScene("GameScene");
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(gui->dictTempDialog.empty());
    EXPECT_TRUE(gui->dialogs.empty());
    fwtest::runFor(0.2 - 2 * fwtest::kDt);
    EXPECT_EQ(sw::scenes::activeName(), "Home");
    fwtest::runFor(0.05);
    EXPECT_EQ(sw::scenes::activeName(), "GameScene");
    EXPECT_FALSE(oldRef);

    GUIManager* next = GUIManager::Instance();
    BaseDialog* fresh = next->ShowDialog<BaseDialog>(kTest);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject()->parent(), sw::world().find("GameRoot/Popup"));
}

// The name has to be checked before anything is cleared, so a failed change leaves the clearing
// callback unused and the open dialog still cached.
TEST_F(GUIManagerTest, AnUnknownSceneIsAnErrorAndTheSceneStays) {
    int cleared = 0;
    root->onSceneClearing = [&] { ++cleared; };
    gui->ShowDialog<BaseDialog>(kTest);
    sw::log::Capture log;
    gui->LoadScene("Nowhere");
    fwtest::runFor(0.5);
    EXPECT_TRUE(log.contains(sw::log::Level::Error, "Nowhere"));
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(gui->dictTempDialog.size(), 1u);
    EXPECT_EQ(sw::scenes::activeName(), "Home");
}

TEST_F(GUIManagerTest, NewSceneDataKeepsTheScreenAwakeAndTheAppRunning) {
    // Both settings are turned off first, so the true values at the end can only come from
    // OnLoadData().
    sw::device::setScreenNeverSleeps(false);
    sw::device::setRunInBackground(false);
    gui->ShowDialog<BaseDialog>(kTest);
    gui->OnLoadData();
    EXPECT_TRUE(gui->dialogs.empty());
    EXPECT_TRUE(gui->dictTempDialog.empty());
    EXPECT_TRUE(sw::device::screenNeverSleeps());
    EXPECT_TRUE(sw::device::runInBackground());
}

// ---- message box --------------------------------------------------------------------------

struct MessageBoxTest : GUIManagerTest {
    MessageBox* box() const { return gui->messageBox.get(); }
    static bool shown(const sw::Ref<sw::ui::Button>& b) { return b->gameObject()->activeSelf(); }
};

TEST_F(MessageBoxTest, OkBoxShowsOnlyOkAndYesNoOnlyThePair) {
    gui->ShowMessageBox("Title", "Text", MESSAGETYPE::OK, {});
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->title, "Title");
    EXPECT_EQ(box()->content, "Text");
    EXPECT_EQ(box()->txtTitle->text, "Title");
    EXPECT_EQ(box()->txtContent->text, "Text");
    EXPECT_TRUE(shown(box()->btnOk));
    EXPECT_FALSE(shown(box()->btnLeft));
    EXPECT_FALSE(shown(box()->btnRight));
    gui->ShowMessageBox("Sure?", MESSAGETYPE::YES_NO, {});
    EXPECT_EQ(box()->title, "");
    EXPECT_FALSE(shown(box()->btnOk));
    EXPECT_TRUE(shown(box()->btnLeft));
    EXPECT_TRUE(shown(box()->btnRight));
    // A value outside the two handled types must change no button, so the pair shown for YES_NO is
    // still there after Init().
    box()->type = MESSAGETYPE(5);
    box()->Init();
    EXPECT_TRUE(shown(box()->btnLeft)) << "another value leaves the buttons";
}

// The box is still active inside the callback, which shows that Yes runs the callback before it
// starts closing. Each 0.35 second wait is longer than the template's 0.3 second transition.
TEST_F(MessageBoxTest, YesRunsTheCallbackThenClosesAndCancelOnlyCloses) {
    int yes = 0;
    gui->ShowMessageBox("Buy?", MESSAGETYPE::YES_NO, [&] {
        ++yes;
        EXPECT_TRUE(box()->gameObject()->activeSelf());
    });
    MessageBox* first = box();
    fwtest::runFor(0.35);
    EXPECT_FLOAT_EQ(first->panel->localScale().x, 1.0f);
    first->btnLeft->click();  // bound to OnClickYes in the template
    EXPECT_EQ(yes, 1);
    fwtest::runFor(0.35);
    EXPECT_FALSE(first->gameObject()->activeSelf());

    gui->ShowMessageBox("Buy?", MESSAGETYPE::YES_NO, [&] { ++yes; });
    EXPECT_EQ(box(), first) << "the clone is kept and reused";
    EXPECT_TRUE(first->gameObject()->activeSelf());
    first->btnRight->click();  // bound to OnClickCancel
    fwtest::runFor(0.35);
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    // Calls the handler directly on the hidden box. The count stays at 1 only if cancelling
    // dropped the stored callback.
    first->OnClickOk();
    EXPECT_EQ(yes, 1) << "a closed box has no callback left";
}

// The callback posts "Two" while OnClickOk() for "One" is still running. The close belonging to
// the first message must then not hide the second, and the 0.4 second wait is long enough for a
// 0.3 second closing animation to have done so.
TEST_F(MessageBoxTest, ACallbackThatPostsTheNextMessageKeepsTheBoxOpen) {
    gui->ShowMessageBox("One", MESSAGETYPE::OK, [&] { gui->ShowMessageBox("Two", MESSAGETYPE::OK, {}); });
    box()->OnClickOk();
    fwtest::runFor(0.4);
    EXPECT_TRUE(box()->gameObject()->activeSelf());
    EXPECT_EQ(box()->content, "Two");
}

// The box goes under the same popup panel as other dialogs but is kept only in messageBox, so code
// that walks dialogs or dictTempDialog will not find it.
TEST_F(MessageBoxTest, TheBoxIsNeitherListedNorCachedByPath) {
    gui->ShowMessageBox("Hi", MESSAGETYPE::OK, {});
    EXPECT_TRUE(gui->dialogs.empty());
    EXPECT_TRUE(gui->dictTempDialog.empty());
    EXPECT_EQ(box()->gameObject()->parent(), popup());
}

}  // namespace
