// A sound player on a scene object: one clip, played, looped, stopped and muted on demand.
#pragma once
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class AudioSource : public Component {
public:
    // Authored.
    ClipRef clip;
    // 0..1; changes apply to the playing voice on the next frame (or at once with setVolume).
    float volume = 1.0f;
    // Read when play() starts the clip.
    bool loop = false;
    // A muted source keeps playing, silently; changes apply on the next frame (or with setMute).
    bool mute = false;
    // Starts the clip whenever the source is enabled.
    bool playOnAwake = false;

    template <class F>
    static void fields(F& f) {
        f.add("clip", &AudioSource::clip)
            .add("volume", &AudioSource::volume)
            .add("loop", &AudioSource::loop)
            .add("mute", &AudioSource::mute)
            .add("playOnAwake", &AudioSource::playOnAwake);
    }

    // (Re)starts `clip` from its beginning; nothing when there is no clip.
    void play();
    // Stops the clip started by play(); one-shots of this source play on.
    void stop();
    // The clip started by play() is sounding (muted counts as sounding).
    bool isPlaying() const;
    // Plays `shot` once over whatever this source plays, at volume * volumeScale, obeying mute.
    void playOneShot(const ClipRef& shot, float volumeScale = 1.0f);
    // Plays `clip` once that way: taps in quick succession overlap instead of restarting.
    void playOnce() { playOneShot(clip); }
    void setMute(bool on);
    void setVolume(float v);

protected:
    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;
    void onDestroy() override;

private:
    float audible(float scale) const { return mute ? 0.0f : volume * scale; }
    void applyLevels();

    audio::VoiceId voice_ = 0;
    struct Shot {
        audio::VoiceId voice;
        float scale;
    };
    std::vector<Shot> shots_;
    float appliedVolume_ = 1.0f;
    bool appliedMute_ = false;
};

}  // namespace sw
