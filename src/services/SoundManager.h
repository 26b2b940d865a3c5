// Every sound effect and the device vibration, obeying the player's sound and vibration switches.
#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class SoundManager : public Component {
public:
    // The one live manager; a later one destroys its own object.
    static Ref<SoundManager> instance;

    // Authored.
    // The channel of the continue countdown's tick; whether it loops is the source's setting.
    Ref<AudioSource> efxSource;
    // The button click.
    ClipRef btnSfx;
    // The countdown tick.
    ClipRef timeSfx;

    template <class F>
    static void fields(F& f) {
        f.add("efxSource", &SoundManager::efxSource).add("btnSfx", &SoundManager::btnSfx).add("timeSfx", &SoundManager::timeSfx);
    }

    // Plays `clip` once at volume `vol` (callers use 1.0) from the main camera, when sound is on.
    // Overlapping calls overlap; an empty clip is skipped.
    void PlaySingle(const ClipRef& clip, float vol);
    void PlaybtnSfx();
    // The button click from the live manager; nothing when the scene has none.
    static void PlayButtonClick() {
        if (SoundManager* sound = instance.get()) sound->PlaybtnSfx();
    }
    // Puts the tick on efxSource and starts it, when sound is on.
    void PlayTimerSound();
    // Stops the tick and takes its clip off, whatever the switch.
    void StopTimerSound();
    // One short vibration, when vibration is on.
    void playVibrate();

protected:
    void onCreate() override;
};

}  // namespace sw
