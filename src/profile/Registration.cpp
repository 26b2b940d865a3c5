/*
 * A static flag, set before anything is registered, lets only the first call through to the render
 * module, then GameManager and the StoreLinks check.
 */
#include "profile/Registration.h"

#include "platform/render/RenderModule.h"
#include "platform/runtime/AssetCheck.h"
#include "platform/scene/Fields.h"
#include "profile/GameManager.h"
#include "profile/StoreLinks.h"

namespace sw::profile {

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    render::registerAll();

    SW_REGISTER_COMPONENT(GameManager);
    assetcheck::add(StoreLinks::kAsset, checkStoreLinks);
}

}  // namespace sw::profile
