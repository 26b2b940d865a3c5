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

uint32_t VoiceMixer::start(const std::vector<int16_t>& samples, float volume, bool loop) {
    if (samples.empty()) return 0;
    for (int place = 0; place < kVoices; ++place) {
        Voice& v = voices_[static_cast<size_t>(place)];
        if (v.samples) continue;
        v = {&samples, 0, levelOf(volume), loop, makeHandle(place, serial_++)};
        return v.handle;
    }
    return 0;
}

const VoiceMixer::Voice* VoiceMixer::live(uint32_t handle) const {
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
        while (v.samples && done < count) {
            const std::vector<int16_t>& s = *v.samples;
            const size_t n = std::min(count - done, s.size() - v.at);
            // As SDL mixes: each sample scaled by the volume, then added and held in range.
            for (size_t i = 0; i < n; ++i) {
                const int sum = out[done + i] + s[v.at + i] * v.volume / kMaxVolume;
                out[done + i] = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
            }
            done += n;
            v.at += n;
            if (v.at < s.size()) continue;
            v.at = 0;
            if (!v.loop) v = Voice{};
        }
    }
}

}  // namespace sw::audio
