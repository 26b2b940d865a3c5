#include "platform/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace sw::audio {
namespace {

constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

// A voice handle carries its channel in the low byte so a reused channel reads as a new voice.
uint32_t makeHandle(int channel, uint32_t serial) { return (serial << 8) | static_cast<uint32_t>(channel); }
int channelOf(uint32_t handle) { return static_cast<int>(handle & 0xff); }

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

}  // namespace

struct MixerAudioDevice::Impl {
    struct Chunk {
        std::vector<Uint8> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    int freq = 44100;
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    int mixChannels = kFirstChannels;
    uint32_t serial = 1;
    std::vector<uint32_t> channelVoice = std::vector<uint32_t>(kMaxChannels, 0);
    // Converted clips by asset path; clip PCM lives for the process, so one conversion each. The
    // clip worker adds to it; converting happens outside the lock.
    mutable std::mutex chunksLock;
    std::map<std::string, Chunk, std::less<>> chunks;
    int convertedAtStart = 0;

    ~Impl() {
        Mix_HaltChannel(-1);
        for (auto& [path, c] : chunks) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Mix_Chunk* find(std::string_view path) const {
        std::lock_guard lock(chunksLock);
        auto it = chunks.find(path);
        return it != chunks.end() ? it->second.chunk : nullptr;
    }

    // The clip converted and kept (or the copy another thread kept first); null when it cannot be.
    Mix_Chunk* convert(std::string_view path, const Pcm& pcm) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(pcm.channels), pcm.sampleRate, format,
                              static_cast<Uint8>(channels), freq) < 0)
            return nullptr;
        Chunk c;
        int len = static_cast<int>(pcm.samples.size() * sizeof(int16_t));
        c.bytes.resize(static_cast<size_t>(len) * std::max(1, cvt.len_mult));
        std::memcpy(c.bytes.data(), pcm.samples.data(), static_cast<size_t>(len));
        cvt.buf = c.bytes.data();
        cvt.len = len;
        if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return nullptr;
        c.bytes.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : len));
        c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
        if (!c.chunk) return nullptr;
        std::lock_guard lock(chunksLock);
        auto [it, fresh] = chunks.try_emplace(std::string(path), std::move(c));
        if (!fresh) Mix_FreeChunk(c.chunk);
        return it->second.chunk;
    }

    Mix_Chunk* chunkFor(std::string_view path, const Pcm& pcm) {
        if (Mix_Chunk* known = find(path)) return known;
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
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) < 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    Mix_QuerySpec(&impl->freq, &impl->format, &impl->channels);
    Mix_AllocateChannels(impl->mixChannels);
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(std::move(impl)));
}

MixerAudioDevice::MixerAudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
MixerAudioDevice::~MixerAudioDevice() = default;

uint32_t MixerAudioDevice::start(std::string_view clip, const Pcm& pcm, float volume, bool loop) {
    Mix_Chunk* chunk = impl_->chunkFor(clip, pcm);
    if (!chunk) return 0;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 && impl_->mixChannels < kMaxChannels) {
        // Every channel busy: overlapping one-shots get more channels rather than cutting each other.
        impl_->mixChannels = std::min(kMaxChannels, impl_->mixChannels * 2);
        Mix_AllocateChannels(impl_->mixChannels);
        ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (ch < 0 || ch >= kMaxChannels) return 0;
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    uint32_t h = makeHandle(ch, impl_->serial++);
    impl_->channelVoice[ch] = h;
    return h;
}

bool MixerAudioDevice::prepare(std::string_view clip, const Pcm& pcm) {
    return impl_->find(clip) || impl_->convert(clip, pcm);
}

int MixerAudioDevice::convertedAtStart() const {
    std::lock_guard lock(impl_->chunksLock);
    return impl_->convertedAtStart;
}

void MixerAudioDevice::stop(uint32_t handle) {
    if (!playing(handle)) return;
    int ch = channelOf(handle);
    Mix_HaltChannel(ch);
    impl_->channelVoice[ch] = 0;
}

void MixerAudioDevice::setVolume(uint32_t handle, float volume) {
    if (!playing(handle)) return;
    Mix_Volume(channelOf(handle), static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

bool MixerAudioDevice::playing(uint32_t handle) const {
    int ch = channelOf(handle);
    return handle != 0 && impl_->channelVoice[ch] == handle && Mix_Playing(ch) != 0;
}

}  // namespace sw::audio
