// Rendered 16-bit PCM audio: what a synthesised sound clip becomes at load.
#pragma once
#include <cstdint>
#include <vector>

namespace sw {

struct Pcm {
    int sampleRate = 44100;
    // 1 (mono) or 2 (stereo, interleaved left then right).
    int channels = 1;
    std::vector<int16_t> samples;
    // The length of a clip measured, not rendered (no samples): a silent output needs no more.
    int measuredFrames = 0;

    // Frames per channel.
    int frames() const {
        if (samples.empty()) return measuredFrames;
        return channels > 0 ? static_cast<int>(samples.size()) / channels : 0;
    }
    // Length in seconds.
    float seconds() const;
};

}  // namespace sw
