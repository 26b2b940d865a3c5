#include "platform/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/audio/VoiceMixer.h"

namespace sw::audio {
namespace {

// Sound libraries below SDL (alsa-lib above all) print their own lines to stderr when a machine
// has no sound card; while the output opens they go to /dev/null, and the one warning of the
// audio module says what happened.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// The device's lock for one scope: the voices are mixed on its thread.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID id) : id_(id) { SDL_LockAudioDevice(id_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(id_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID id_;
};

}  // namespace

struct MixerAudioDevice::Impl {
    // A clip in the device's format, its alike channels folded into one (`foldAlikeChannels`);
    // its samples live for the process, so one conversion each.
    struct Chunk {
        std::vector<int16_t> samples;
        int spread = 1;
    };
    SDL_AudioDeviceID id = 0;
    SDL_AudioSpec opened{};  // the rate and channel count the device opened with
    VoiceMixer voices;
    // Converted clips by asset path. The clip worker adds to it; converting happens outside the lock.
    mutable std::mutex chunksLock;
    std::map<std::string, Chunk, std::less<>> chunks;
    int convertedAtStart = 0;

    ~Impl() {
        if (id) SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static void mix(void* self, Uint8* out, int len) {
        static_cast<Impl*>(self)->voices.mix(reinterpret_cast<int16_t*>(out), static_cast<size_t>(len) / sizeof(int16_t));
    }

    const Chunk* find(std::string_view path) const {
        std::lock_guard lock(chunksLock);
        auto it = chunks.find(path);
        return it != chunks.end() ? &it->second : nullptr;
    }

    // The clip converted and kept (or the copy another thread kept first); null when it cannot be.
    const Chunk* convert(std::string_view path, const Pcm& pcm) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(pcm.channels), pcm.sampleRate, AUDIO_S16SYS,
                              opened.channels, opened.freq) < 0)
            return nullptr;
        const size_t len = pcm.samples.size() * sizeof(int16_t);
        std::vector<Uint8> bytes(len * static_cast<size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(bytes.data(), pcm.samples.data(), len);
        cvt.buf = bytes.data();
        cvt.len = static_cast<int>(len);
        if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return nullptr;
        Chunk c;
        c.samples.resize((cvt.needed ? static_cast<size_t>(cvt.len_cvt) : len) / sizeof(int16_t));
        std::memcpy(c.samples.data(), bytes.data(), c.samples.size() * sizeof(int16_t));
        bytes = {};
        c.spread = foldAlikeChannels(c.samples, opened.channels);
        std::lock_guard lock(chunksLock);
        return &chunks.try_emplace(std::string(path), std::move(c)).first->second;
    }

    const Chunk* chunkFor(std::string_view path, const Pcm& pcm) {
        if (const Chunk* known = find(path)) return known;
        {
            std::lock_guard lock(chunksLock);
            ++convertedAtStart;
        }
        return convert(path, pcm);
    }
};

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::open(std::string& error) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Impl::mix;
    want.userdata = impl.get();
    // The rate and channel count the card prefers; the samples stay 16-bit, which clips convert to.
    impl->id = SDL_OpenAudioDevice(nullptr, 0, &want, &impl->opened,
                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!impl->id) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_PauseAudioDevice(impl->id, 0);
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(std::move(impl)));
}

MixerAudioDevice::MixerAudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
MixerAudioDevice::~MixerAudioDevice() = default;

uint32_t MixerAudioDevice::start(std::string_view clip, const Pcm& pcm, float volume, bool loop) {
    const Impl::Chunk* chunk = impl_->chunkFor(clip, pcm);
    if (!chunk) return 0;
    DeviceLock lock(impl_->id);
    return impl_->voices.start(chunk->samples, volume, loop, chunk->spread);
}

bool MixerAudioDevice::prepare(std::string_view clip, const Pcm& pcm) {
    return impl_->find(clip) || impl_->convert(clip, pcm);
}

int MixerAudioDevice::convertedAtStart() const {
    std::lock_guard lock(impl_->chunksLock);
    return impl_->convertedAtStart;
}

void MixerAudioDevice::stop(uint32_t handle) {
    DeviceLock lock(impl_->id);
    impl_->voices.stop(handle);
}

void MixerAudioDevice::setVolume(uint32_t handle, float volume) {
    DeviceLock lock(impl_->id);
    impl_->voices.setVolume(handle, volume);
}

bool MixerAudioDevice::playing(uint32_t handle) const {
    DeviceLock lock(impl_->id);
    return impl_->voices.playing(handle);
}

}  // namespace sw::audio
