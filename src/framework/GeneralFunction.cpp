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

sw::Ref<GeneralFunction> GeneralFunction::intance;

namespace {
// The profile's apple setter refreshes this label (the profile sits below this library).
[[maybe_unused]] const bool hooked = (GameManager::appleLabelHook = &GeneralFunction::ShowApples, true);
}  // namespace

void GeneralFunction::ShowApples(int apples) {
    GeneralFunction* live = intance.get();
    if (!live) return;
    if (sw::ui::Label* label = live->appleLbl.get()) label->setText(std::to_string(apples));
}

void GeneralFunction::onCreate() {
    if (intance && intance.get() != this) {
        framework::DiscardDuplicate(*gameObject());
        return;
    }
    intance = this;
    gameObject()->setPersistent(true);
    ShowApples(GameManager::Apple());
    can = getComponent<sw::ui::Canvas>();
    ResetCamera();
}

void GeneralFunction::ResetCamera() {
    sw::ui::Canvas* canvas = can.get();
    if (!canvas) return;
    canvas->setRenderMode(sw::ui::RenderMode::Camera);
    sw::Camera* cam = sw::Camera::main();
    canvas->setWorldCamera(cam ? cam->gameObject() : nullptr);
}

void GeneralFunction::onUpdate() {
    if (sw::input::backKeyUp()) {
        float now = float(sw::Time::time());
        if (escShown_ && now - EscTime < kQuitWindow) {
            sw::device::quit(0);
        } else {
            if (Toast* toast = Toast::instance.get()) toast->ShowMessage("Press again to exit game", kMessageTime);
            else sw::log::error("No toast in the scene for the back key's message");
            EscTime = now;
            escShown_ = true;
        }
    }
    // The previous scene's camera went away with its scene.
    if (sw::ui::Canvas* canvas = can.get(); canvas && !canvas->camera()) ResetCamera();
}

void GeneralFunction::LoadSceneByName(const std::string& sceneName) { sw::scenes::load(sceneName); }

void GeneralFunction::LoadSceneWithLoadingScreen(const std::string& sceneName) { CUtils::LoadScene(sceneName, true); }

std::string GeneralFunction::LoadedSceneName() const { return sw::scenes::activeName(); }

SW_REGISTER_COMPONENT(GeneralFunction);
