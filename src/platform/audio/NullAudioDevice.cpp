/*
 * Imitates an output by timing voices against the clock and logging what happens to them. A voice
 * is added by start and removed by stop or update, whichever reaches it first, with one closing
 * event. Lifetimes run on unscaled time, while events are stamped with Time::time().
 */
#include "platform/audio/NullAudioDevice.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace sw::audio {

const char* kindName(SoundEvent::Kind kind) {
    switch (kind) {
        case SoundEvent::Kind::Start: return "start";
        case SoundEvent::Kind::Stop: return "stop";
        case SoundEvent::Kind::End: return "end";
    }
    return "?";
}

NullAudioDevice::Voices::iterator NullAudioDevice::find(uint32_t handle) {
    // Binary search for the first handle not below the wanted one: with 3, 5 and 8 live, 6 lands
    // on 8, which does not match, so the result is end().
    auto it = std::lower_bound(voices_.begin(), voices_.end(), handle, [](const auto& v, uint32_t h) { return v.first < h; });
    return it != voices_.end() && it->first == handle ? it : voices_.end();
}

NullAudioDevice::Voices::const_iterator NullAudioDevice::find(uint32_t handle) const {
    return const_cast<NullAudioDevice*>(this)->find(handle);
}

uint32_t NullAudioDevice::start(std::string_view clip, const Pcm& pcm, float volume, bool loop) {
    uint32_t h = next_++;
    // A 2 second clip started at 10 ends at 12; looping voices ignore this value.
    Voice v{clip, volume, loop, Time::unscaledTime() + pcm.seconds()};
    record(SoundEvent::Kind::Start, h, v);
    voices_.emplace_back(h, v);
    return h;
}

void NullAudioDevice::stop(uint32_t handle) {
    auto it = find(handle);
    if (it == voices_.end()) return;
    // A one-shot may have run out before update noticed, and then it is logged as ended, not
    // stopped.
    if (playing(handle)) record(SoundEvent::Kind::Stop, handle, it->second);
    else record(SoundEvent::Kind::End, handle, it->second);
    voices_.erase(it);
}

void NullAudioDevice::setVolume(uint32_t handle, float volume) {
    auto it = find(handle);
    // Not logged itself, but the voice's closing event carries the new volume.
    if (it != voices_.end()) it->second.volume = volume;
}

bool NullAudioDevice::playing(uint32_t handle) const {
    auto it = find(handle);
    return it != voices_.end() && (it->second.loop || Time::unscaledTime() < it->second.endsAt);
}

void NullAudioDevice::update() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!it->second.loop && Time::unscaledTime() >= it->second.endsAt) {
            record(SoundEvent::Kind::End, it->first, it->second);
            // erase returns the next voice, so only the other branch advances.
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

float NullAudioDevice::volume(uint32_t handle) const {
    auto it = find(handle);
    return it == voices_.end() ? -1.0f : it->second.volume;
}

// Live voices stay, so a later stop or end may appear without its start.
void NullAudioDevice::clearEvents() {
    events_.clear();
    dropped_ = 0;
}

void NullAudioDevice::record(SoundEvent::Kind kind, uint32_t handle, const Voice& v) {
    // At 4096 events the oldest 2048 go, so the vector never outgrows the storage reserved for it.
    if (events_.size() >= kMaxEvents) {
        // Drop the older half at once rather than shifting on every event.
        size_t half = kMaxEvents / 2;
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(half));
        dropped_ += half;
    }
    events_.push_back({kind, Time::time(), handle, v.clip, v.volume, v.loop});
}

}  // namespace sw::audio
