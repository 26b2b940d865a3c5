/*
 * Tracks one main voice and a list of overlapping one-shots for a scene object. The levels last
 * applied are kept beside the authored fields, so each update can spot a direct write and send it
 * on. Disabling silences everything the source started.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

namespace sw {

void AudioSource::play() {
    // Must come before voice_ is overwritten, or a looping voice would lose the handle needed to
    // stop it.
    audio::stop(voice_);
    voice_ = audio::play(clip, audible(1.0f), loop);
    appliedVolume_ = volume;
    appliedMute_ = mute;
}

void AudioSource::stop() {
    audio::stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const { return audio::isPlaying(voice_); }

void AudioSource::playOneShot(const ClipRef& shot, float volumeScale) {
    // Finished shots are dropped here, which keeps the list from growing with every call.
    std::erase_if(shots_, [](const Shot& s) { return !audio::isPlaying(s.voice); });
    if (audio::VoiceId v = audio::playOneShot(shot, audible(volumeScale))) shots_.push_back({v, volumeScale});
}

void AudioSource::setMute(bool on) {
    mute = on;
    applyLevels();
}

void AudioSource::setVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    applyLevels();
}

void AudioSource::applyLevels() {
    appliedVolume_ = volume;
    appliedMute_ = mute;
    audio::setVolume(voice_, audible(1.0f));
    // Each shot keeps its own scale: volume 0.5 with scale 0.8 gives 0.4.
    for (const Shot& s : shots_) audio::setVolume(s.voice, audible(s.scale));
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onUpdate() {
    // Authored fields may be written directly (Sound.UpdateSetting sets mute); follow them here.
    if (volume != appliedVolume_ || mute != appliedMute_) applyLevels();
}

void AudioSource::onDisable() {
    stop();
    for (const Shot& s : shots_) audio::stop(s.voice);
    shots_.clear();
}

void AudioSource::onDestroy() { onDisable(); }

}  // namespace sw
