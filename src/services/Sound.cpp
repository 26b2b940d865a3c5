/*
 * Plays button clips by enum value and applies the stored sound preference to both sources as
 * their mute state.
 */
#include "services/Sound.h"

#include "profile/CUtils.h"

namespace sw {

Ref<Sound> Sound::instance;

void Sound::PlayButton(Button type) {
    // A negative type wraps to a huge index, which the size check rejects.
    size_t index = size_t(type);
    AudioSource* source = audioSource.get();
    if (!source || index >= buttonClips.size()) return;
    source->playOneShot(buttonClips[index]);
}

bool Sound::IsEnabled() const { return CUtils::GetBool("sound_enabled", true); }

void Sound::UpdateSetting() {
    bool mute = !IsEnabled();
    if (AudioSource* s = audioSource.get()) s->setMute(mute);
    if (AudioSource* s = loopAudioSource.get()) s->setMute(mute);
}

}  // namespace sw
