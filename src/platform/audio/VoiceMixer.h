// The voices a sound output mixes: clips of interleaved 16-bit samples in the output's format,
// each at its own volume, once or looped. Not locked: the output calls it under its device's lock.
// A clip whose channels are alike in every frame (a mono clip on a stereo output) is kept with one
// sample a frame, which the mix spreads over the frame's channels: half the room, the same sound.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sw::audio {

class VoiceMixer {
public:
    static constexpr int kVoices = 256;
    // Full volume, as SDL's mixing counts it.
    static constexpr int kMaxVolume = 128;

    // Starts `samples` (which outlive the voice) at volume 0..1, each filling `spread` output
    // samples in a row (the channels of a frame); a handle, 0 when every voice plays already or
    // there is nothing to play.
    uint32_t start(const std::vector<int16_t>& samples, float volume, bool loop, int spread = 1);
    void stop(uint32_t handle);
    void setVolume(uint32_t handle, float volume);
    // False once the voice has ended, been stopped or its place been taken by another.
    bool playing(uint32_t handle) const;
    // The next `count` samples of every voice added up into `out` (silence first; a sum past the
    // 16-bit range is held at its end); voices that end are let go.
    void mix(int16_t* out, size_t count);

private:
    struct Voice {
        const std::vector<int16_t>* samples = nullptr;  // null: free
        size_t at = 0;
        int volume = kMaxVolume;
        bool loop = false;
        int spread = 1;
        uint32_t handle = 0;
    };
    const Voice* live(uint32_t handle) const;
    Voice* live(uint32_t handle) { return const_cast<Voice*>(static_cast<const VoiceMixer*>(this)->live(handle)); }

    std::array<Voice, kVoices> voices_{};
    uint32_t serial_ = 1;
};

// Where every frame of `samples` (interleaved, `channels` a frame) has the same value in each
// channel, keeps one sample a frame and answers `channels`, the spread to mix them with;
// otherwise leaves them as they are and answers 1.
int foldAlikeChannels(std::vector<int16_t>& samples, int channels);

}  // namespace sw::audio
