/*
 * Keeps one persistent object that shows the apple count and handles the back key in whatever
 * scene is active. The first instance created becomes the live one, listens to
 * GameManager::appleChanged and draws the count through the static ShowApples. Each frame onUpdate
 * polls the back key and rebinds the canvas if its camera is gone.
 */
#include "framework/GeneralFunction.h"

#include "framework/Persistence.h"
#include "framework/Toast.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "profile/CUtils.h"
#include "profile/GameManager.h"

namespace sw {

Ref<GeneralFunction> GeneralFunction::intance;

void GeneralFunction::ShowApples(int apples) {
    GeneralFunction* live = intance.get();
    if (!live) return;
    if (ui::Label* label = live->appleLbl.get()) label->setText(std::to_string(apples));
}

void GeneralFunction::onCreate() {
    // A duplicate leaves before it subscribes or touches the canvas, so the live instance stays
    // the only listener.
    if (intance && intance.get() != this) {
        framework::DiscardDuplicate(*gameObject());
        return;
    }
    intance = this;
    gameObject()->setPersistent(true);
    appleChanges_ = GameManager::appleChanged.connect([](int apples) { ShowApples(apples); });
    // Fills the label now, without waiting for the first change signal.
    ShowApples(GameManager::Apple());
    can = getComponent<ui::Canvas>();
    ResetCamera();
}

void GeneralFunction::ResetCamera() {
    ui::Canvas* canvas = can.get();
    if (!canvas) return;
    canvas->setRenderMode(ui::RenderMode::Camera);
    Camera* cam = Camera::main();
    // Without a main camera the canvas is bound to none, and onUpdate tries again on the following
    // frames.
    canvas->setWorldCamera(cam ? cam->gameObject() : nullptr);
}

void GeneralFunction::onUpdate() {
    if (input::backKeyUp()) {
        float now = float(Time::time());
        // With a message at 10 s, a release at 12.9 s quits, while one at 13 s is no longer under
        // the 3 s limit and shows the message again. Without escShown_, a first release at 1 s
        // would quit, because EscTime starts at 0.
        if (escShown_ && now - EscTime < kQuitWindow) {
            device::quit(0);
        } else {
            if (Toast* toast = Toast::instance.get()) toast->ShowMessage("Press again to exit game", kMessageTime);
            else log::error("No toast in the scene for the back key's message");
            // Recorded even when no toast exists, so a second release still quits.
            EscTime = now;
            escShown_ = true;
        }
    }
    // The previous scene's camera went away with its scene.
    if (ui::Canvas* canvas = can.get(); canvas && !canvas->camera()) ResetCamera();
}

void GeneralFunction::LoadSceneByName(const std::string& sceneName) { scenes::load(sceneName); }

void GeneralFunction::LoadSceneWithLoadingScreen(const std::string& sceneName) { CUtils::LoadScene(sceneName, true); }

std::string GeneralFunction::LoadedSceneName() const { return scenes::activeName(); }

}  // namespace sw
