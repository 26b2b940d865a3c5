/*
 * Mixes a fixed table of voices into one 16-bit buffer. start fills the first free place and
 * returns a handle; stop, setVolume and playing look that handle up through live, so a stale one
 * changes nothing or answers false. mix adds each voice in, moves its read position on and frees
 * it when an unlooped clip runs out. foldAlikeChannels prepares a clip beforehand, and its answer
 * is the spread to pass to start.
 */
#include "platform/audio/VoiceMixer.h"

#include <algorithm>

namespace sw::audio {
namespace {

// A handle carries its voice's place in the low byte, so a place taken again reads as a new voice.
uint32_t makeHandle(int place, uint32_t serial) { return (serial << 8) | static_cast<uint32_t>(place); }
size_t placeOf(uint32_t handle) { return handle & 0xff; }

int levelOf(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * VoiceMixer::kMaxVolume + 0.5f);
}

}  // namespace

uint32_t VoiceMixer::start(const std::vector<int16_t>& samples, float volume, bool loop, int spread) {
    if (samples.empty() || spread < 1) return 0;
    for (int place = 0; place < kVoices; ++place) {
        Voice& v = voices_[static_cast<size_t>(place)];
        if (v.samples) continue;
        v = {&samples, 0, levelOf(volume), loop, spread, makeHandle(place, serial_++)};
        return v.handle;
    }
    return 0;
}

const VoiceMixer::Voice* VoiceMixer::live(uint32_t handle) const {
    // The mask keeps the index within the 256 places whatever the handle; comparing the whole
    // handle then rejects one whose place was taken again.
    const Voice& v = voices_[placeOf(handle)];
    return handle != 0 && v.samples && v.handle == handle ? &v : nullptr;
}

void VoiceMixer::stop(uint32_t handle) {
    if (Voice* v = live(handle)) *v = Voice{};
}

void VoiceMixer::setVolume(uint32_t handle, float volume) {
    if (Voice* v = live(handle)) v->volume = levelOf(volume);
}

bool VoiceMixer::playing(uint32_t handle) const { return live(handle) != nullptr; }

void VoiceMixer::mix(int16_t* out, size_t count) {
    std::fill(out, out + count, int16_t(0));
    for (Voice& v : voices_) {
        size_t done = 0;
        const size_t spread = static_cast<size_t>(v.spread);
        // A short looped clip goes round several times in one call: with count 8, spread 2 and 3
        // samples, the first pass writes 6 outputs and the second writes 2, leaving at = 1. A
        // remainder smaller than spread stays silent.
        while (v.samples && count - done >= spread) {
            const std::vector<int16_t>& s = *v.samples;
            const size_t n = std::min((count - done) / spread, s.size() - v.at);
            // As SDL mixes: each sample scaled by the volume, then added and held in range.
            for (size_t i = 0; i < n; ++i) {
                const int add = s[v.at + i] * v.volume / kMaxVolume;
                for (size_t c = 0; c < spread; ++c) {
                    int16_t& o = out[done + i * spread + c];
                    // Held in range after each voice, so order matters: 30000 + 10000 - 10000 ends
                    // at 22767.
                    o = static_cast<int16_t>(std::clamp(o + add, -32768, 32767));
                }
            }
            done += n * spread;
            v.at += n;
            if (v.at < s.size()) continue;
            v.at = 0;
            if (!v.loop) v = Voice{};
        }
    }
}

int foldAlikeChannels(std::vector<int16_t>& samples, int channels) {
    if (channels < 2 || samples.size() % static_cast<size_t>(channels) != 0) return 1;
    const size_t step = static_cast<size_t>(channels);
    for (size_t f = 0; f < samples.size(); f += step)
        for (size_t c = 1; c < step; ++c)
            if (samples[f + c] != samples[f]) return 1;
    std::vector<int16_t> one(samples.size() / step);
    for (size_t f = 0; f < one.size(); ++f) one[f] = samples[f * step];
    samples = std::move(one);
    return channels;
}

}  // namespace sw::audio
