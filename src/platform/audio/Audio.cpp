/*
 * Routes sound calls to the one installed output device. Both kinds of play pass through
 * startClip, which finds the clip, clamps the volume and returns the device's own handle as the
 * voice. Zero stands for no voice, so later calls on it never reach the device.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/synth/Synth.h"

namespace sw::audio {
namespace {

// Built on first use with a silent device, so device() has something to dereference before
// setDevice runs.
std::unique_ptr<AudioDevice>& current() {
    static std::unique_ptr<AudioDevice> d = std::make_unique<NullAudioDevice>();
    return d;
}

bool g_waitForClips = true;
int g_skipped = 0;

VoiceId startClip(const ClipRef& clip, float volume, bool loop) {
    if (!clip) return 0;
    bool pending = false;
    const Clip* c = findClip(clip.path, g_waitForClips, &pending);
    if (!c) {
        // Adds 1 only when findClip set pending; other failures are not counted as skips.
        g_skipped += pending;
        return 0;
    }
    // A clip with no frames gets no voice, so the recording device logs nothing for it.
    if (c->pcm.frames() == 0) return 0;
    return device().start(c->path, c->pcm, std::clamp(volume, 0.0f, 1.0f), loop);
}

}  // namespace

void setDevice(std::unique_ptr<AudioDevice> d) {
    current() = d ? std::move(d) : std::make_unique<NullAudioDevice>();
}

// The reference holds only until the next setDevice, which destroys this device.
AudioDevice& device() { return *current(); }

NullAudioDevice* nullDevice() { return dynamic_cast<NullAudioDevice*>(current().get()); }

VoiceId playOneShot(const ClipRef& clip, float volume, Vec3 /*position*/) { return startClip(clip, volume, false); }

VoiceId play(const ClipRef& clip, float volume, bool loop) { return startClip(clip, volume, loop); }

void setWaitForClips(bool wait) { g_waitForClips = wait; }

int playsSkipped() { return g_skipped; }

void stop(VoiceId voice) {
    if (voice) device().stop(voice);
}

void setVolume(VoiceId voice, float volume) {
    if (voice) device().setVolume(voice, std::clamp(volume, 0.0f, 1.0f));
}

bool isPlaying(VoiceId voice) { return voice && device().playing(voice); }

void update() { device().update(); }

nlohmann::ordered_json dumpSounds() {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    NullAudioDevice* rec = nullDevice();
    if (!rec) return list;
    for (const SoundEvent& e : rec->events()) {
        nlohmann::ordered_json j;
        // Rounds to milliseconds: 1.23456 becomes 1.235.
        j["t"] = std::round(e.time * 1000.0) / 1000.0;
        j["event"] = kindName(e.kind);
        j["clip"] = e.clip;
        j["voice"] = e.voice;
        j["volume"] = e.volume;
        j["loop"] = e.loop;
        list.push_back(std::move(j));
    }
    return list;
}

}  // namespace sw::audio
