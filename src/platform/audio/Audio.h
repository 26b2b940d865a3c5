// The sound service: one output device, clips by asset path, one-shot voices that overlap freely.
//   sw::audio::playOneShot(btnSfx, 1.0f, cameraPos);
#pragma once
#include <cstdint>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Math.h"
#include "platform/scene/AssetRef.h"

namespace sw::audio {

// A started voice; 0 is none. Voices read as not playing once they end or are stopped.
using VoiceId = uint32_t;

// Installs the output (null: a fresh NullAudioDevice). Stops every voice of the previous one.
void setDevice(std::unique_ptr<AudioDevice> device);
AudioDevice& device();
// The recording device when the output is silent; null with a real output.
NullAudioDevice* nullDevice();

// Plays `clip` once at `volume` (0..1) from `position` (world units; the mix is not spatial, as
// every game sound plays from the camera). A temporary one-shot player: it goes away when the clip ends, and calls in the same
// frame all sound together. An empty reference plays nothing; a missing or bad clip asset logs
// one error naming it (the first time) and plays nothing. Returns the voice, or 0.
VoiceId playOneShot(const ClipRef& clip, float volume, Vec3 position = {});
// A voice owned by a caller that stops it (AudioSource); loops until stopped when `loop`.
VoiceId play(const ClipRef& clip, float volume, bool loop);
void stop(VoiceId voice);

// What a play does when its clip is not rendered yet (the clip cache renders each scene's clips
// ahead, on a worker, as the scene loads). Waiting (the default: headless runs and tests) renders
// it on the spot, or awaits the worker that has it in hand, so what sounds, and the record of it,
// never depends on how far the worker got. Not waiting (the window) skips the play and puts the
// clip first in the worker's queue: no frame renders or waits, and a sound that would come a
// render late, out of step with what it marks, is not heard at all.
void setWaitForClips(bool wait);
// Plays skipped so far because their clip was not rendered yet.
int playsSkipped();
void setVolume(VoiceId voice, float volume);
bool isPlaying(VoiceId voice);

// Once a frame (the audio system): lets the device retire finished voices.
void update();

// The "sounds" section of a headless dump: every voice started, stopped and ended with its game
// time, from the recording device; an empty list with a real output.
nlohmann::ordered_json dumpSounds();

}  // namespace sw::audio
