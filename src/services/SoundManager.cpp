#include "services/SoundManager.h"

#include "platform/core/Device.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "profile/GameManager.h"

namespace sw {

Ref<SoundManager> SoundManager::instance;

void SoundManager::onCreate() {
    if (!instance) {
        instance = this;
        gameObject()->setPersistent(true);
        return;
    }
    if (instance.get() == this) return;
    // The first manager stays. Switched off now so the duplicate never plays, removed at the end
    // of the frame (not inside its own creation step, which the scene builder is still running).
    gameObject()->setActive(false);
    world().destroy(gameObject());
}

void SoundManager::PlaySingle(const ClipRef& clip, float vol) {
    if (!GameManager::Sound() || !clip) return;
    Camera* cam = Camera::main();
    audio::playOneShot(clip, vol, cam ? cam->gameObject()->position() : Vec3{});
}

void SoundManager::PlaybtnSfx() { PlaySingle(btnSfx, 1.0f); }

void SoundManager::PlayTimerSound() {
    if (!GameManager::Sound()) return;
    AudioSource* source = efxSource.get();
    if (!source) return;
    source->clip = timeSfx;
    source->play();
}

void SoundManager::StopTimerSound() {
    AudioSource* source = efxSource.get();
    if (!source) return;
    source->stop();
    source->clip = {};
}

void SoundManager::playVibrate() {
    if (GameManager::Vibration()) device::vibrate();
}

}  // namespace sw
