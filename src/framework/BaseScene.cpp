/*
 * Connects a scene root to the dialog manager and to the platform's quit request, and carries it
 * from loading to clearing. onCreate registers and calls OnSceneLoading, onStart defers
 * OnSceneLoaded to the end of the frame, and Clear undoes the quit registration.
 */
#include "framework/BaseScene.h"

#include "framework/BaseDialog.h"
#include "framework/GUIManager.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/ui/Actions.h"
#include "services/SoundManager.h"

namespace sw {

void BaseScene::onCreate() {
    GUIManager* gui = GUIManager::Instance();
    if (gui) {
        gui->OnLoadData();
        gui->SetScene(this);
    }
    // The handler is held outside the scene, so it checks that the root still exists; when it is
    // gone, quitting is allowed.
    Ref<BaseScene> self(this);
    quitHandler_ = device::addQuitRequestHandler([self] {
        BaseScene* root = self.get();
        return root ? root->OnApplicationWantToQuit() : true;
    });
    OnSceneLoading();
}

void BaseScene::onStart() { startRoutine(LoadedAtEndOfFrame()); }

Routine BaseScene::LoadedAtEndOfFrame() {
    co_await waitEndOfFrame();
    OnSceneLoaded();
}

void BaseScene::Clear() {
    // Taken out before it runs, so a second Clear, such as a quit request after leaving, does not
    // run the hook again.
    auto hook = std::move(onSceneClearing);
    onSceneClearing = nullptr;
    if (hook) hook();
    if (quitHandler_) device::removeQuitRequestHandler(quitHandler_);
    // Zero means no handler is registered, which keeps onDestroy from removing it twice.
    quitHandler_ = 0;
    OnSceneClearing();
}

bool BaseScene::OnApplicationWantToQuit() {
    Clear();
    return true;
}

void BaseScene::onDestroy() {
    // A scene left without Clear (an immediate load) must not leave its handler behind.
    if (quitHandler_) device::removeQuitRequestHandler(quitHandler_);
    quitHandler_ = 0;
}

SceneObject* BaseScene::popupParent() {
    if (SceneObject* p = popupPanel.get()) return p;
    log::warning("Scene root \"" + gameObject()->name + "\" has no popup panel; dialogs open under the root");
    return gameObject();
}

void BaseScene::OnClickShowPowerUp() {
    SoundManager::PlayButtonClick();
    // The power-up screen's own class comes with the progression screens; any dialog base opens it.
    GUIManager::Instance()->ShowDialog<BaseDialog>("GUIs/Dialogs/PowerUp/PowerUpDialog");
}

void BaseScene::OnClickShowChallenge() {
    SoundManager::PlayButtonClick();
    GUIManager::Instance()->ShowDialog<BaseDialog>("GUIs/Dialogs/Challenge/ChallengeDialog");
}

}  // namespace sw
