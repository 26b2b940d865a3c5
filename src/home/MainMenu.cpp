#include "home/MainMenu.h"

#include "framework/GeneralFunction.h"
#include "platform/core/Log.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/Actions.h"
#include "services/SoundManager.h"

namespace sw {

void MainMenu::OnPlayClick() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaybtnSfx();
    if (GeneralFunction* general = GeneralFunction::intance.get()) {
        general->LoadSceneWithLoadingScreen("GameScene");
        return;
    }
    // Started straight into the home scene without its persistent object: load without the fader.
    log::warning("MainMenu: no GeneralFunction; loading \"GameScene\" directly");
    scenes::load("GameScene");
}

SW_REGISTER_COMPONENT(MainMenu);
SW_UI_ACTION(MainMenu, OnPlayClick);

}  // namespace sw
