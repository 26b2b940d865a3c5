// Root of every scene: registers itself with the dialog manager, hears when the scene has started
// and when it is left.
#pragma once
#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class BaseScene : public Component {
public:
    // Authored.
    // The container under which dialogs and the message box are placed.
    ObjRef popupPanel;

    // Run time.
    // One-shot hook run when the scene is cleared.
    std::function<void()> onSceneClearing;

    template <class F>
    static void fields(F& f) {
        f.add("popupPanel", &BaseScene::popupPanel);
    }

    // While the root is being created.
    virtual void OnSceneLoading() {}
    // At the end of the root's first frame.
    virtual void OnSceneLoaded() {}
    // Leaving the scene: the one-shot hook, the quit handler off, then OnSceneClearing.
    virtual void Clear();
    virtual void OnSceneClearing() {}
    // The platform's quit request: clears the scene and lets quitting go on.
    virtual bool OnApplicationWantToQuit();

    void OnClickShowPowerUp();
    void OnClickShowChallenge();

    // Where dialogs go: the popup panel, or the root itself when none is authored.
    SceneObject* popupParent();

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    Routine LoadedAtEndOfFrame();
    int quitHandler_ = 0;
};

}  // namespace sw
