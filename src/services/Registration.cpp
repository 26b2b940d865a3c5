/*
 * Registers the profile, audio and render modules, then the service components. The static flag is
 * set before that work, so each later call returns at once and nothing is registered twice from
 * here.
 */
#include "services/Registration.h"

#include "platform/audio/AudioModule.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/Fields.h"
#include "profile/Registration.h"
#include "services/AdsController.h"
#include "services/GameConfig.h"
#include "services/Sound.h"
#include "services/SoundManager.h"

namespace sw::services {

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    profile::registerAll();
    audio::registerAll();
    render::registerAll();

    SW_REGISTER_COMPONENT(SoundManager);
    SW_REGISTER_COMPONENT(Sound);
    SW_REGISTER_COMPONENT(GameConfig);
    SW_REGISTER_COMPONENT(AdsController);
}

}  // namespace sw::services
