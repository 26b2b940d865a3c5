// The dialog manager: opens dialogs by template path under the scene's popup panel, caches one
// clone per path for the scene, closes them, shows the message box and leaves the scene.
#pragma once
#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/BaseDialog.h"
#include "framework/ILoadingItem.h"
#include "framework/MESSAGETYPE.h"
#include "framework/SceneSingleton.h"

namespace sw {

class BaseScene;
class MessageBox;

class GUIManager : public SceneSingleton<GUIManager>, public ILoadingItem {
public:
    // Run time.
    // Dialogs opened here and not yet closed here, in opening order; may list one twice.
    std::vector<Ref<BaseDialog>> dialogs;
    // The clone made for each template path in this scene, showing or hidden: the reuse cache.
    std::map<std::string, Ref<BaseDialog>> dictTempDialog;
    // The current scene root; every root registers itself when it is created.
    Ref<BaseScene> scene;
    // The message box clone, or none until the first message.
    Ref<MessageBox> messageBox;

    // Opens the dialog stored at `path` (T its dialog class): the cached clone, or a new clone
    // under the scene's popup panel. None when the template is missing or has no T (an error
    // line; nothing is registered).
    template <class T>
    T* ShowDialog(const std::string& path, std::any data = {}, std::function<void()> callback = {}) {
        BaseDialog* d = ShowDialogOf(path, std::move(data), std::move(callback), typeName<T>(),
                                     [](BaseDialog* b) { return dynamic_cast<T*>(b) != nullptr; });
        return static_cast<T*>(d);
    }

    void OnCloseDialog(BaseDialog* dialog);
    // Closes the dialog cached for `path` if it is showing; otherwise nothing.
    void OnCloseDialogPath(const std::string& path);

    void SetScene(BaseScene* scene);
    BaseScene* CurrentScene() const;

    // Forgets the dialogs, clears the scene root, and 0.2 s of game time later loads `sceneName`
    // asynchronously. An unknown scene logs an error and the current scene stays as it is.
    void LoadScene(const std::string& sceneName);

    void ShowMessageBox(const std::string& title, const std::string& content, MESSAGETYPE type,
                        std::function<void()> callback);
    void ShowMessageBox(const std::string& content, MESSAGETYPE type, std::function<void()> callback);

    // Resets the manager for a new scene: empty lists, screen kept awake, app kept running in the
    // background.
    void OnLoadData() override;

    // Local scale 1, local position 0, rectangle size offset 0.
    static void ResetPlacement(SceneObject* obj);

private:
    template <class T>
    static std::string typeName() {
        return framework_detail::typeName(typeid(T));
    }
    BaseDialog* ShowDialogOf(const std::string& path, std::any data, std::function<void()> callback,
                             const std::string& className, bool (*isA)(BaseDialog*));
    BaseDialog* Present(BaseDialog* dialog, std::any data, std::function<void()> callback);
    void ShowMessageBoxWith(const std::function<void(MessageBox&)>& show);
    Routine LoadAfterWait(std::string sceneName);
};

}  // namespace sw
