/*
 * Makes the framework's component types, and the handlers that buttons can call, known by name.
 * One call to registerAll covers the services, profile and platform modules first, and then the
 * framework's own classes. A new component or button handler of the framework needs its own line
 * here.
 */
#include "framework/Registration.h"

#include "framework/BaseController.h"
#include "framework/BaseDialog.h"
#include "framework/BaseScene.h"
#include "framework/FrameworkShowcase.h"
#include "framework/GUIManager.h"
#include "framework/GameController.h"
#include "framework/GameMaster.h"
#include "framework/GeneralFunction.h"
#include "framework/HomeController.h"
#include "framework/JobWorker.h"
#include "framework/LoadingBar.h"
#include "framework/LoadingScene.h"
#include "framework/MessageBox.h"
#include "framework/ScreenFader.h"
#include "framework/StepCaller.h"
#include "framework/Toast.h"
#include "platform/anim/AnimModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/Input.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Actions.h"
#include "platform/ui/UiModule.h"
#include "profile/Registration.h"
#include "services/Registration.h"

namespace sw::framework {

void registerAll() {
    // The flag makes repeated calls harmless to the registry. It is set before the nested calls,
    // so a module that came back here would return at once. It is a plain bool, so calls must not
    // overlap on several threads.
    static bool done = false;
    if (done) return;
    done = true;
    services::registerAll();
    profile::registerAll();
    ui::registerAll();
    input::registerAll();
    render::registerAll();
    anim::registerAll();
    audio::registerAll();

    SW_REGISTER_COMPONENT(StepCaller);
    SW_REGISTER_COMPONENT(BaseDialog);
    SW_UI_ACTION(BaseDialog, OnClickClose);
    // The name registered here is also the one framework_detail::typeName finds for
    // SceneSingleton's log lines and for the temporary holder object.
    SW_REGISTER_COMPONENT(GUIManager);
    SW_REGISTER_COMPONENT(MessageBox);
    // OnClickYes and OnClickCloseMessage only forward to other handlers, but each has its own
    // action, so a template can bind to either name.
    SW_UI_ACTION(MessageBox, OnClickOk);
    SW_UI_ACTION(MessageBox, OnClickYes);
    SW_UI_ACTION(MessageBox, OnClickCancel);
    SW_UI_ACTION(MessageBox, OnClickCloseMessage);
    SW_REGISTER_COMPONENT(BaseScene);
    SW_UI_ACTION(BaseScene, OnClickShowPowerUp);
    SW_UI_ACTION(BaseScene, OnClickShowChallenge);
    SW_REGISTER_COMPONENT(LoadingScene);
    // The home and game controllers add no members to BaseController, yet each is registered as a
    // type of its own.
    SW_REGISTER_COMPONENT(BaseController);
    SW_REGISTER_COMPONENT(HomeController);
    SW_REGISTER_COMPONENT(GameController);
    SW_REGISTER_COMPONENT(GameMaster);
    SW_REGISTER_COMPONENT(JobWorker);
    SW_REGISTER_COMPONENT(GeneralFunction);
    SW_REGISTER_COMPONENT(ScreenFader);
    SW_REGISTER_COMPONENT(Toast);
    SW_REGISTER_COMPONENT(LoadingBar);
    SW_REGISTER_COMPONENT(FrameworkShowcase);
    SW_UI_ACTION(FrameworkShowcase, ShowOkBox);
    SW_UI_ACTION(FrameworkShowcase, ShowQuestionBox);
    SW_UI_ACTION(FrameworkShowcase, PostToasts);
    SW_UI_ACTION(FrameworkShowcase, FadeAndReload);
}

}  // namespace sw::framework
