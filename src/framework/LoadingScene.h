// Root of the loading scene: lets its loading items prepare their data, then opens the home scene.
#pragma once
#include <vector>

#include "framework/BaseScene.h"

namespace sw {

class LoadingScene : public BaseScene {
public:
    // Authored: objects that each carry an ILoadingItem, called in list order.
    std::vector<ObjRef> loadingItems;

    template <class F>
    static void fields(F& f) {
        BaseScene::fields(f);
        f.add("loadingItems", &LoadingScene::loadingItems);
    }

    void OnSceneLoaded() override;
    void LoadDatas();
    void OnLoadComplete();
};

}  // namespace sw
