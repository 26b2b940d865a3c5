// The rewarded-video buttons' click, with a mute setting of its own ("sound_enabled").
#pragma once
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

class Sound : public sw::Component {
public:
    enum class Button : int { Default = 0 };

    // The last created one.
    static sw::Ref<Sound> instance;

    // Authored.
    sw::Ref<sw::AudioSource> audioSource;
    sw::Ref<sw::AudioSource> loopAudioSource;
    // Indexed by Button.
    std::vector<sw::ClipRef> buttonClips;

    template <class F>
    static void fields(F& f) {
        f.add("audioSource", &Sound::audioSource)
            .add("loopAudioSource", &Sound::loopAudioSource)
            .add("buttonClips", &Sound::buttonClips);
    }

    // Plays buttonClips[type] once on audioSource; a type without a clip plays nothing.
    void PlayButton(Button type);
    // The preference "sound_enabled", default true.
    bool IsEnabled() const;
    bool IsMuted() const { return !IsEnabled(); }
    // Mutes both sources when not enabled, unmutes them otherwise.
    void UpdateSetting();

protected:
    void onCreate() override { instance = this; }
    void onStart() override { UpdateSetting(); }
};
