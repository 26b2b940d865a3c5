/*
 * Shows dialogs and message boxes as template clones placed under the current scene root's popup
 * parent, and moves the game to another scene. ShowDialog ends in ShowDialogOf, which finds or
 * makes the clone, and then in Present, which places it, shows it and lists it as open. SetScene
 * must have given a live root first, because a new dialog or a message box is refused without a
 * parent. Objects are held through Refs, which can turn empty when a scene object goes away, so
 * they are tested before use. LoadScene forgets the dialogs first and starts the load from a
 * delayed routine.
 */
#include "framework/GUIManager.h"

#include <algorithm>

#include "framework/BaseScene.h"
#include "framework/MessageBox.h"
#include "platform/core/Device.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/Template.h"
#include "platform/ui/RectTransform.h"

namespace sw {

namespace {
constexpr const char* kMessageBoxPath = "GUIs/MessageBox";
// Game seconds between leaving a scene and starting to load the next one.
constexpr float kLoadSceneDelay = 0.2f;
}  // namespace

void GUIManager::ResetPlacement(SceneObject* obj) {
    obj->setLocalScale({1, 1, 1});
    obj->setLocalPosition({0, 0, 0});
    // An object without a rectangle has only its scale and position reset.
    if (ui::RectTransform* rect = ui::rectOf(obj)) rect->setSizeDelta({0, 0});
}

// The type test comes in as a plain function pointer, so this body need not be a template;
// className serves only the error lines. The static_cast in ShowDialog relies on isA having passed
// here for both cached and new clones.
BaseDialog* GUIManager::ShowDialogOf(const std::string& path, std::any data, std::function<void()> callback,
                                     const std::string& className, bool (*isA)(BaseDialog*)) {
    if (auto it = dictTempDialog.find(path); it != dictTempDialog.end()) {
        BaseDialog* cached = it->second.get();
        // A wrong type here means one path was asked for with two different dialog classes. The
        // entry is kept, so callers using the right class still get their clone.
        if (cached && !isA(cached)) {
            log::error("The dialog cached for \"" + path + "\" is not a " + className);
            return nullptr;
        }
        if (cached) return Present(cached, std::move(data), std::move(callback));
        // Its object went some other way: clone the path again.
        dictTempDialog.erase(it);
    }
    SceneObject* parent = nullptr;
    if (BaseScene* root = scene.get()) parent = root->popupParent();
    if (!parent) {
        log::error("No scene root to show \"" + path + "\" under");
        return nullptr;
    }
    Template* tmpl = Template::load(path);
    if (!tmpl) return nullptr;  // the loader has logged the missing template
    SceneObject* clone = tmpl->instantiate(parent);
    BaseDialog* dialog = clone ? clone->getComponent<BaseDialog>() : nullptr;
    if (!dialog || !isA(dialog)) {
        log::error("Template \"" + path + "\" has no " + className + " dialog");
        return nullptr;
    }
    // Stored only after the type check, so a failed template leaves no entry. It must come before
    // Present, which reads the map's size for the sibling index: the first dialog of a scene gets
    // 1, not 0.
    dictTempDialog[path] = dialog;
    return Present(dialog, std::move(data), std::move(callback));
}

BaseDialog* GUIManager::Present(BaseDialog* dialog, std::any data, std::function<void()> callback) {
    // ShowDialog runs the dialog's own code, which may destroy it. The Ref tells whether the
    // pointer can still be used afterwards.
    Ref<BaseDialog> ref(dialog);
    ResetPlacement(dialog->gameObject());
    dialog->ShowDialog(std::move(data), std::move(callback));
    if (!ref) return nullptr;  // the dialog removed itself while showing
    dialogs.push_back(ref);
    // The index counts every cached path, hidden clones included: with three paths in the map, the
    // dialog being shown moves to index 3, even if it was the first one made.
    dialog->gameObject()->setSiblingIndex(int(dictTempDialog.size()));
    return dialog;
}

// Hides the dialog but leaves its dictTempDialog entry, so the next ShowDialog for that path
// reuses the clone. Only the first matching list entry is erased: a dialog shown twice is listed
// twice and needs two closes to leave the list.
void GUIManager::OnCloseDialog(BaseDialog* dialog) {
    if (!dialog) return;
    Ref<BaseDialog> ref(dialog);
    dialog->OnHideDialog();
    auto it = std::find(dialogs.begin(), dialogs.end(), ref);
    if (it != dialogs.end()) dialogs.erase(it);
}

void GUIManager::OnCloseDialogPath(const std::string& path) {
    auto it = dictTempDialog.find(path);
    if (it == dictTempDialog.end()) return;
    BaseDialog* dialog = it->second.get();
    // The test looks at the whole hierarchy, so a dialog under an inactive parent counts as not
    // showing and gets no OnHideDialog call.
    if (dialog && dialog->gameObject()->activeInHierarchy()) OnCloseDialog(dialog);
}

void GUIManager::SetScene(BaseScene* root) { scene = root; }
BaseScene* GUIManager::CurrentScene() const { return scene.get(); }

void GUIManager::LoadScene(const std::string& sceneName) {
    // Checked before anything is cleared, so a wrong name leaves the open dialogs, the cache and
    // the scene root untouched.
    if (!scenes::exists(sceneName)) {
        log::error("Scene '" + sceneName + "' is not in the scene table; staying in this scene");
        return;
    }
    // The dialogs are not closed: they go away with the scene.
    dialogs.clear();
    dictTempDialog.clear();
    if (BaseScene* root = scene.get()) root->Clear();
    startRoutine(LoadAfterWait(sceneName));
}

// The name is taken by value because the coroutine outlives the LoadScene call; a reference
// parameter could dangle by the time the wait ends.
Routine GUIManager::LoadAfterWait(std::string sceneName) {
    co_await waitSeconds(kLoadSceneDelay);
    scenes::loadAsync(sceneName);
}

void GUIManager::ShowMessageBox(const std::string& title, const std::string& content, MESSAGETYPE type,
                                std::function<void()> callback) {
    // Capturing by reference works because ShowMessageBoxWith calls the lambda before it returns.
    // It must call it at most once, since the callback is moved out on that call.
    ShowMessageBoxWith([&](MessageBox& box) { box.ShowMessage(title, content, type, std::move(callback)); });
}

void GUIManager::ShowMessageBox(const std::string& content, MESSAGETYPE type, std::function<void()> callback) {
    ShowMessageBoxWith([&](MessageBox& box) { box.ShowMessage(content, type, std::move(callback)); });
}

void GUIManager::ShowMessageBoxWith(const std::function<void(MessageBox&)>& show) {
    SceneObject* parent = nullptr;
    if (BaseScene* root = scene.get()) parent = root->popupParent();
    if (!parent) {
        log::error("No scene root to show the message box under");
        return;
    }
    // The same box serves message after message. It switched itself off after its last close, so
    // it is activated again, and it is moved under the current root's popup parent.
    if (MessageBox* box = messageBox.get()) {
        SceneObject* obj = box->gameObject();
        obj->setActive(true);
        obj->setParent(parent, false);
        ResetPlacement(obj);
        show(*box);
        return;
    }
    Template* tmpl = Template::load(kMessageBoxPath);
    if (!tmpl) return;
    SceneObject* clone = tmpl->instantiate(parent);
    if (!clone) return;
    clone->setActive(true);
    ResetPlacement(clone);
    MessageBox* box = clone->getComponent<MessageBox>();
    if (!box) {
        log::error(std::string("Template \"") + kMessageBoxPath + "\" has no MessageBox");
        return;
    }
    show(*box);
    // Kept only once the component was found, so after a failure the next message loads the
    // template again.
    messageBox = box;
}

// LoadingScene::LoadDatas calls this when it reaches the manager's object in its item list. The
// scene and messageBox references are left as they are.
void GUIManager::OnLoadData() {
    dialogs = {};
    dictTempDialog = {};
    device::setScreenNeverSleeps(true);
    device::setRunInBackground(true);
}

}  // namespace sw
