/*
 * Builds the private asset folder that the framework tests run on and points the engine at it. The
 * first useTestAssets() call copies the game's settings and animators, writes small scenes and
 * templates as JSON through putAsset(), then sets the asset root and loads the scene index; later
 * calls do nothing. The files must exist before the index is loaded, since it is read from this
 * folder. The names, paths and times in the JSON are relied on by the tests, so changing one here
 * can break checks elsewhere.
 */
#include "FrameworkFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Assets.h"
#include "platform/render/Fonts.h"
#include "platform/runtime/SceneManager.h"

using namespace sw;

namespace fwtest {
namespace fs = std::filesystem;

namespace {
// The process id in the name keeps test programs that run at the same time out of each other's
// folders. The path is a function-local static, so it is built on first use and stays the same
// afterwards.
fs::path& root() {
    static fs::path r = fs::temp_directory_path() / ("sw_framework_" + std::to_string(::getpid()));
    return r;
}

// Settings and animation controllers come from the game's own assets.
void copyFromGame(const std::string& folder) {
    // The target folder is made first, so the copy puts the contents of the source into it.
    // Existing files are overwritten, because a folder left behind under the same process id would
    // otherwise make the copy throw.
    fs::create_directories(root() / folder);
    fs::copy(fs::path(SPINWOOD_ASSET_DIR) / folder, root() / folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void writeAll() {
    copyFromGame("Settings");
    copyFromGame("Animators");
    // "Home" is an alias of "HomeScene", so both names open the same asset. GameScene is the other
    // scene the dialog tests move to.
    putAsset("Scenes/index", R"({"scenes": [{"name": "Boot", "asset": "Scenes/Boot"},
                                           {"name": "HomeScene", "asset": "Scenes/Home"},
                                           {"name": "GameScene", "asset": "Scenes/Game"}],
                                "aliases": {"Home": "HomeScene"}})");
    putAsset("Scenes/Boot", R"({"objects": [
        {"name": "LoadingRoot",
         "components": [{"type": "LoadingScene", "popupPanel": {"ref": "Popup"},
                         "loadingItems": [{"ref": "Manager"}, {"ref": "ItemA"}, {"ref": "ItemB"}]}],
         "children": [{"name": "Popup"},
                      {"name": "Manager", "components": [{"type": "GUIManager"}]},
                      {"name": "ItemA", "components": [{"type": "ItemProbe", "label": "A"}]},
                      {"name": "ItemB", "components": [{"type": "ItemProbe", "label": "B"}]}]}]})");
    // The "Placed" dialog stands in the scene itself, outside the popup panel and without a
    // template path, which gives the tests a dialog that the manager did not clone.
    putAsset("Scenes/Home", R"({"objects": [
        {"name": "HomeRoot",
         "components": [{"type": "BaseScene", "popupPanel": {"ref": "Canvas/Popup"}},
                        {"type": "HomeController", "gameMaster": "Framework/Holder", "sceneName": "Home"}],
         "children": [{"name": "Canvas", "children": [{"name": "Popup"}]},
                      {"name": "Placed", "components": [{"type": "BaseDialog", "panel": {"ref": "Panel"}}],
                       "children": [{"name": "Panel"}]}]}]})");
    putAsset("Scenes/Game", R"({"objects": [
        {"name": "GameRoot",
         "components": [{"type": "BaseScene", "popupPanel": {"ref": "Popup"}},
                        {"type": "GameController", "gameMaster": "Framework/Holder", "sceneName": "Game"}],
         "children": [{"name": "Popup"}]}]})");
    putAsset("Framework/Holder", R"({"name": "Holder", "components": [{"type": "GameMaster"}, {"type": "JobWorker"}]})");
    // The 0.2 second transition is what the waits in the dialog tests are measured against: 0.25
    // seconds is enough to finish it, 0.175 is not.
    putAsset("GUIs/Dialogs/Test", R"({"name": "TestDialog",
        "components": [{"type": "BaseDialog", "panel": {"ref": "Panel"}, "transitionTime": 0.2}],
        "children": [{"name": "Panel"}]})");
    // The OtherDialog type is registered by the test source that uses it, so this template can be
    // instantiated only in a program that includes that source.
    putAsset("GUIs/Dialogs/Other", R"({"name": "OtherDialog",
        "components": [{"type": "OtherDialog", "panel": {"ref": "Panel"}}], "children": [{"name": "Panel"}]})");
    // Has no components on purpose: it loads as a template but offers no dialog, which is a
    // different failure from a missing file.
    putAsset("GUIs/Dialogs/Plain", R"({"name": "Plain"})");
    putAsset("GUIs/Dialogs/PowerUp/PowerUpDialog", R"({"name": "PowerUpDialog",
        "components": [{"type": "BaseDialog", "panel": {"ref": "Panel"}}], "children": [{"name": "Panel"}]})");
    putAsset("GUIs/TestToast", R"({"name": "Toast",
        "components": [{"type": "RectTransform", "sizeDelta": [600, 90]}, {"type": "CanvasGroup"},
                       {"type": "Animator", "controller": "Animators/Toast"},
                       {"type": "Toast", "backgroundTransform": {"ref": "Background", "component": "RectTransform"},
                        "messageTransform": {"ref": "Message", "component": "RectTransform"}}],
        "children": [{"name": "Background", "components": [{"type": "RectTransform", "sizeDelta": [200, 90]}, {"type": "Image"}]},
                     {"name": "Message", "components": [{"type": "RectTransform", "sizeDelta": [560, 60]},
                                                        {"type": "Label", "fontSize": 34}]}]})");
    putAsset("GUIs/TestFader", R"({"name": "Fader", "persistent": true,
        "components": [{"type": "Canvas", "sortingOrder": 1000}, {"type": "Image", "color": [0, 0, 0, 0]},
                       {"type": "Animator", "controller": "Animators/ScreenFader"}, {"type": "ScreenFader"}]})");
    putAsset("GUIs/TestGeneral", R"({"name": "GeneralFunction",
        "components": [{"type": "Canvas"}, {"type": "GeneralFunction", "appleLbl": {"ref": "Apples", "component": "Label"}}],
        "children": [{"name": "Apples", "components": [{"type": "RectTransform"}, {"type": "Label"}]}]})");
    // The three buttons are bound by method name to the MessageBox on the root, so clicking Yes
    // reaches OnClickYes through the template data rather than through code.
    putAsset("GUIs/MessageBox", R"({"name": "MessageBox",
        "components": [{"type": "MessageBox", "panel": {"ref": "Panel"}, "txtTitle": {"ref": "Panel/Title"},
                        "txtContent": {"ref": "Panel/Content"}, "btnOk": {"ref": "Panel/Ok"},
                        "btnLeft": {"ref": "Panel/Yes"}, "btnRight": {"ref": "Panel/Cancel"}, "transitionTime": 0.3}],
        "children": [{"name": "Panel", "children": [
            {"name": "Title", "components": [{"type": "Label"}]},
            {"name": "Content", "components": [{"type": "Label"}]},
            {"name": "Ok", "components": [{"type": "Button", "onClick": [{"target": {"ref": ".", "component": "MessageBox"}, "method": "OnClickOk"}]}]},
            {"name": "Yes", "components": [{"type": "Button", "onClick": [{"target": {"ref": ".", "component": "MessageBox"}, "method": "OnClickYes"}]}]},
            {"name": "Cancel", "components": [{"type": "Button", "onClick": [{"target": {"ref": ".", "component": "MessageBox"}, "method": "OnClickCancel"}]}]}]}]})");
}
}  // namespace

void putAsset(const std::string& path, const std::string& json) {
    fs::path file = root() / (path + ".json");
    fs::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anything loads it.
    std::ofstream(file) << json;
}

void useTestAssets() {
    // A static initialiser runs once per process, even if several tests call this, so the asset
    // root never changes under templates that are already loaded.
    static bool done = [] {
        writeAll();
        sw::assets::setRoot(root());
        sw::scenes::loadIndex();
        // Registered after root() has built its path, so the handler runs before that static is
        // destroyed and can still use it. The error code keeps a failed removal from throwing,
        // which would terminate the process inside an exit handler.
        std::atexit([] {
            // Labels measured their texts with fonts that stay open for the process.
            sw::render::fonts::closeAll();
            std::error_code ec;
            fs::remove_all(root(), ec);
        });
        return true;
    }();
    (void)done;
}

}  // namespace fwtest
