#include "FrameworkFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Assets.h"
#include "platform/runtime/SceneManager.h"

namespace fwtest {
namespace fs = std::filesystem;

namespace {
fs::path& root() {
    static fs::path r = fs::temp_directory_path() / ("sw_framework_" + std::to_string(::getpid()));
    return r;
}

void writeAll() {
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
    putAsset("GUIs/Dialogs/Test", R"({"name": "TestDialog",
        "components": [{"type": "BaseDialog", "panel": {"ref": "Panel"}, "transitionTime": 0.2}],
        "children": [{"name": "Panel"}]})");
    putAsset("GUIs/Dialogs/Other", R"({"name": "OtherDialog",
        "components": [{"type": "OtherDialog", "panel": {"ref": "Panel"}}], "children": [{"name": "Panel"}]})");
    putAsset("GUIs/Dialogs/Plain", R"({"name": "Plain"})");
    putAsset("GUIs/MessageBox", R"({"name": "MessageBox",
        "components": [{"type": "MessageBox", "panel": {"ref": "Panel"}, "btnOk": {"ref": "Panel/Ok"},
                        "btnLeft": {"ref": "Panel/Yes"}, "btnRight": {"ref": "Panel/Cancel"},
                        "leftIsYes": true, "transitionTime": 0.3}],
        "children": [{"name": "Panel", "children": [{"name": "Ok"}, {"name": "Yes"}, {"name": "Cancel"}]}]})");
}
}  // namespace

void putAsset(const std::string& path, const std::string& json) {
    fs::path file = root() / (path + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << json;
}

void useTestAssets() {
    static bool done = [] {
        writeAll();
        sw::assets::setRoot(root());
        sw::scenes::loadIndex();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(root(), ec);
        });
        return true;
    }();
    (void)done;
}

}  // namespace fwtest
