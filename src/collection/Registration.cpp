/*
 * Holds the one list that ties the component types, their button actions and the catalogue check
 * to the running program, behind a static flag that lets it run once.
 */
#include "collection/Registration.h"

#include "collection/KnifeShop.h"
#include "collection/PageView.h"
#include "collection/ShopConfigCheck.h"
#include "collection/ShopItem.h"
#include "collection/TileGrid.h"
#include "collection/UnlockKnifeDialog.h"
#include "framework/Registration.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/Input.h"
#include "platform/render/RenderModule.h"
#include "platform/runtime/AssetCheck.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Actions.h"
#include "platform/ui/UiModule.h"
#include "profile/Registration.h"
#include "services/Registration.h"

namespace sw::collection {

void registerAll() {
    static bool done = false;
    if (done) return;
    // Set before the calls below, so a registerAll reached again from inside them would return at
    // once.
    done = true;
    framework::registerAll();
    services::registerAll();
    profile::registerAll();
    ui::registerAll();
    input::registerAll();
    render::registerAll();
    audio::registerAll();

    SW_REGISTER_COMPONENT(KnifeShop);
    SW_UI_ACTION(KnifeShop, UnlockKnife);
    SW_UI_ACTION(KnifeShop, UnlockRandomKnife);
    SW_UI_ACTION(KnifeShop, OnClickBack);
    SW_REGISTER_COMPONENT(ShopItem);
    SW_UI_ACTION(ShopItem, OnClick);
    SW_REGISTER_COMPONENT(PageView);
    SW_REGISTER_COMPONENT(TileGrid);
    SW_REGISTER_COMPONENT(UnlockKnifeDialog);
    SW_UI_ACTION(UnlockKnifeDialog, OnClickPick);
    SW_UI_ACTION(UnlockKnifeDialog, OnClickClose);
    // The path is the one ShopConfig::Instance loads the catalogue from; if the asset moves, both
    // places must change together.
    assetcheck::add("Configs/ShopConfig", checkShopConfig);
}

}  // namespace sw::collection
