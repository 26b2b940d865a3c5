// Sound output through SDL's audio device: the voices mixed on its thread, clips converted once to
// the device format.
#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace sw::audio {

class MixerAudioDevice : public AudioDevice {
public:
    // Opens the default output; null with `error` set when there is none.
    static std::unique_ptr<MixerAudioDevice> open(std::string& error);
    ~MixerAudioDevice() override;

    const char* name() const override { return "sdl"; }
    uint32_t start(std::string_view clip, const Pcm& pcm, float volume, bool loop) override;
    void stop(uint32_t handle) override;
    void setVolume(uint32_t handle, float volume) override;
    bool playing(uint32_t handle) const override;

    // Converts a clip to the device format ahead of its first start, from any thread (the clip
    // worker, as each clip is rendered): a start then only looks it up. Again for a clip it has
    // does nothing. False when it cannot be converted.
    bool prepare(std::string_view clip, const Pcm& pcm);
    // Clips a start had to convert itself, not prepared ahead.
    int convertedAtStart() const;

private:
    struct Impl;
    explicit MixerAudioDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace sw::audio
