/*
 * Once the scene has loaded, prepares the authored loading items one after another in a single
 * pass, then has GUIManager leave for the home scene.
 */
#include "framework/LoadingScene.h"

#include "framework/GUIManager.h"
#include "framework/ILoadingItem.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace sw {

void LoadingScene::OnSceneLoaded() { LoadDatas(); }

void LoadingScene::LoadDatas() {
    for (size_t i = 0; i < loadingItems.size(); ++i) {
        SceneObject* obj = loadingItems[i].get();
        ILoadingItem* item = obj ? obj->getComponent<ILoadingItem>() : nullptr;
        // An empty reference and an object without the interface are both logged with their index
        // and skipped, so a bad entry does not stop the later items or the move to the home scene.
        if (!item) {
            log::error("Loading item " + std::to_string(i) + (obj ? " \"" + obj->name + "\"" : std::string()) +
                           " has no ILoadingItem; skipped");
            continue;
        }
        item->OnLoadData();
    }
    OnLoadComplete();
}

void LoadingScene::OnLoadComplete() { GUIManager::Instance()->LoadScene("HomeScene"); }

}  // namespace sw
