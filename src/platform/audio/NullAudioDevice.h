// A silent sound output for headless runs, tests and machines without sound: it keeps a record of
// every voice started, stopped or ended, with the game time of each.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace sw::audio {

struct SoundEvent {
    enum class Kind { Start, Stop, End };
    Kind kind = Kind::Start;
    // Game seconds (scaled) when it happened; ends are noticed at the first frame after them.
    double time = 0;
    uint32_t voice = 0;
    std::string_view clip;  // held for the life of the process (AudioDevice::start)
    float volume = 1;
    bool loop = false;
};

const char* kindName(SoundEvent::Kind kind);

class NullAudioDevice : public AudioDevice {
public:
    // Older events are dropped past this many, so long runs keep a bounded record.
    static constexpr size_t kMaxEvents = 4096;

    // Room for the record and for more voices at once than the game plays, made once, so a sound
    // allocates nothing.
    NullAudioDevice() {
        events_.reserve(kMaxEvents);
        voices_.reserve(64);
    }
    const char* name() const override { return "null"; }
    uint32_t start(std::string_view clip, const Pcm& pcm, float volume, bool loop) override;
    void stop(uint32_t handle) override;
    void setVolume(uint32_t handle, float volume) override;
    // A one-shot plays for its clip's length in unscaled seconds, as a real output would.
    bool playing(uint32_t handle) const override;
    // Records the ends of one-shots that ran out.
    void update() override;

    // Current volume of a live voice; -1 when there is none.
    float volume(uint32_t handle) const;
    size_t liveVoices() const { return voices_.size(); }
    const std::vector<SoundEvent>& events() const { return events_; }
    size_t droppedEvents() const { return dropped_; }
    void clearEvents();

private:
    struct Voice {
        std::string_view clip;
        float volume = 1;
        bool loop = false;
        double endsAt = 0;  // unscaled seconds
    };
    void record(SoundEvent::Kind kind, uint32_t handle, const Voice& v);
    using Voices = std::vector<std::pair<uint32_t, Voice>>;
    Voices::iterator find(uint32_t handle);
    Voices::const_iterator find(uint32_t handle) const;

    uint32_t next_ = 1;
    // By handle, which only grows: appending keeps the order.
    Voices voices_;
    std::vector<SoundEvent> events_;
    size_t dropped_ = 0;
};

}  // namespace sw::audio
