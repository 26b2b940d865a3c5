// What a sound output must do: start, stop and re-level voices of rendered clips.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/synth/Pcm.h"

namespace sw::audio {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // "sdl" or "null".
    virtual const char* name() const = 0;
    // Starts `pcm` (which outlives the voice) at volume 0..1; `clip` names it for caches and records
    // and stays valid for the life of the process (the clip cache keeps the names it hands out).
    // Returns a voice handle, 0 when it could not start.
    virtual uint32_t start(std::string_view clip, const Pcm& pcm, float volume, bool loop) = 0;
    virtual void stop(uint32_t handle) = 0;
    virtual void setVolume(uint32_t handle, float volume) = 0;
    // False once the device has let the voice go (ended, stopped or its channel taken).
    virtual bool playing(uint32_t handle) const = 0;
    // Once a frame, after the frame's game steps.
    virtual void update() {}
};

}  // namespace sw::audio
