// The rewarded-video buttons' click, with a mute setting of its own ("sound_enabled").
#pragma once
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class Sound : public Component {
public:
    enum class Button : int { Default = 0 };

    // The last created one.
    static Ref<Sound> instance;

    // Authored.
    Ref<AudioSource> audioSource;
    Ref<AudioSource> loopAudioSource;
    // Indexed by Button.
    std::vector<ClipRef> buttonClips;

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

}  // namespace sw
