/*
 * Enters the run's components, button actions, template checks and modules into the registries,
 * after those of the libraries underneath. A single function does it all in a fixed order, and a
 * static flag limits the work to the first call.
 */
#include "gameplay/Registration.h"

#include "collection/Registration.h"
#include "framework/Registration.h"
#include "gameplay/Apple.h"
#include "gameplay/Circle.h"
#include "gameplay/ContentProver.h"
#include "gameplay/Fire.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/Gun.h"
#include "gameplay/IconLayout.h"
#include "gameplay/Knife.h"
#include "gameplay/KnifeCounter.h"
#include "gameplay/RunReport.h"
#include "gameplay/StageCounter.h"
#include "gameplay/ThrowBot.h"
#include "platform/anim/AnimModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/runtime/AssetCheck.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Actions.h"
#include "platform/ui/UiModule.h"
#include "profile/Registration.h"
#include "progression/Registration.h"
#include "services/Registration.h"

namespace sw::gameplay {

void registerAll() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call arriving from inside one of the registrations below
    // would return at once.
    done = true;
    progression::registerAll();
    collection::registerAll();
    framework::registerAll();
    services::registerAll();
    profile::registerAll();
    physics::registerAll();
    render::registerAll();
    anim::registerAll();
    audio::registerAll();
    ui::registerAll();
    input::registerAll();

    SW_REGISTER_COMPONENT(Apple);
    SW_REGISTER_COMPONENT(Circle);
    SW_REGISTER_COMPONENT(Fire);
    SW_REGISTER_COMPONENT(GamePlayManager);
    // The fire button (and its keys) calls the throw command; the play screen's settings button.
    SW_UI_ACTION(GamePlayManager, OnHitKnife);
    // An action is registered by class and method, so renaming either one here also affects the
    // scenes that refer to it.
    SW_UI_ACTION(GamePlayManager, SettingClick);
    SW_REGISTER_COMPONENT(Gun);
    SW_REGISTER_COMPONENT(Knife);
    SW_REGISTER_COMPONENT(IconLayout);
    SW_REGISTER_COMPONENT(KnifeCounter);
    SW_REGISTER_COMPONENT(StageCounter);

    // Every document of Knives/ is a template with a Knife at its root, of Knives/Throwers/ one
    // with a Gun.
    assetcheck::addTemplates("Knives/", "Knife");
    assetcheck::addTemplates("Knives/Throwers/", "Gun");
    // Circle templates are checked by a function, not by the component expected at the root.
    assetcheck::add("Circles/", checkCircleTemplate);

    // Adding a module does not activate it: the bot and the report each look at the launch options
    // at start and create nothing unless asked.
    addBotModule();
    addProveModules();
    addRunReportModule();
}

}  // namespace sw::gameplay
