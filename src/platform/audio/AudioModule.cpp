// The audio module: picks the output for the run, renders each scene's clips ahead as it loads,
// retires voices each frame, checks "Sounds/" and registers the audio components.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>

#include <nlohmann/json.hpp>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/render/Dump.h"
#include "platform/render/RenderModule.h"
#include "platform/runtime/AssetCheck.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Modules.h"
#include "platform/runtime/SceneManager.h"
#include "platform/synth/Synth.h"
#include "platform/ui/Actions.h"
#include "platform/ui/UiModule.h"

namespace sw::audio {
namespace {

// Below this peak (about -30 dB) a clip is too faint to be heard over the game.
constexpr int kQuietPeak = 1000;

// The sound card opens on a thread of its own (a missing or slow one takes a tenth of a second
// or more), so the first frame does not wait for it; sounds before it is ready stay silent.
std::future<std::unique_ptr<MixerAudioDevice>> g_opening;
// The output the clip worker converts each clip for as it renders it, once the card is open.
std::atomic<MixerAudioDevice*> g_converting{nullptr};

std::unique_ptr<MixerAudioDevice> openMixer() {
    std::string error;
    auto mixer = MixerAudioDevice::open(error);
    if (!mixer) {
        log::warning("No audio output (" + error + "): the game runs without sound");
        return mixer;
    }
    // Clips rendered from now on are converted by the worker; those rendered already, here: no
    // clip's first start converts it inside a frame.
    g_converting = mixer.get();
    for (const Clip* clip : renderedClips()) mixer->prepare(clip->path, clip->pcm);
    return mixer;
}

// Installs the opened device once it is there.
void adoptOpenedDevice(bool wait) {
    if (!g_opening.valid()) return;
    if (!wait && g_opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    if (auto mixer = g_opening.get()) setDevice(std::move(mixer));
}

class AudioSystem : public System {
public:
    const char* name() const override { return "audio"; }
    void render() override {
        adoptOpenedDevice(false);
        update();
    }
};

AudioSystem g_system;
int g_sceneLoaded = 0;
bool g_headless = true;
bool g_firstScene = true;

// A scene's clips are rendered as it loads, its own first, then (at the first scene of a window)
// those of the scenes the table preloads, so no frame of play renders one.
void sceneLoaded(const std::string& name) {
    std::vector<std::string> assets{scenes::assetOf(name)};
    if (g_firstScene && !g_headless)
        for (const std::string& next : scenes::preloaded()) assets.push_back(scenes::assetOf(next));
    g_firstScene = false;
    std::erase(assets, std::string());
    preloadClips(std::move(assets));
}

bool start(const LaunchOptions& opt) {
    setDevice(nullptr);
    g_headless = opt.headless;
    g_firstScene = true;
    // A window's frames never render a clip; headless records stay exact, and headless clips are
    // measured rather than rendered (the recording output reads only their length).
    setWaitForClips(opt.headless);
    setClipsHeard(!opt.headless);
    if (!opt.headless) {
        // The card's copy is all a window plays, so the cache keeps no second one.
        setClipRenderedHandler([](const Clip& clip) {
            MixerAudioDevice* mixer = g_converting.load();
            return mixer && mixer->prepare(clip.path, clip.pcm);
        });
        g_opening = std::async(std::launch::async, openMixer);
    }
    if (!g_sceneLoaded) g_sceneLoaded = scenes::addLoadedListener(sceneLoaded);
    engine::addSystem(&g_system);
    // Headless dumps list what sounded under "sounds".
    render::addDumpSection("sounds", [] { return dumpSounds(); });
    return true;
}

void stopModule() {
    engine::removeSystem(&g_system);
    if (g_sceneLoaded) scenes::removeLoadedListener(g_sceneLoaded);
    g_sceneLoaded = 0;
    stopClipWorker();
    setClipRenderedHandler({});
    setWaitForClips(true);
    setClipsHeard(true);
    adoptOpenedDevice(true);
    if (!g_headless) {
        auto* mixer = dynamic_cast<MixerAudioDevice*>(&device());
        log::info("sounds skipped, their clip not rendered yet: " + std::to_string(playsSkipped()) +
                  "; clips converted at their first start: " + std::to_string(mixer ? mixer->convertedAtStart() : 0));
    }
    g_converting = nullptr;
    setDevice(nullptr);
    // Clips whose samples went to this output's copies are rendered afresh for the next one.
    if (!g_headless) clearClipCache();
}

// Every clip must render, must not sit at full scale and must be loud enough to hear.
bool checkClip(const std::string& path, std::vector<std::string>& errors) {
    std::string file = path + ".json";
    const nlohmann::json* doc = assets::json(path);
    if (!doc) return false;
    Pcm pcm;
    std::string error;
    if (!renderClip(*doc, pcm, error)) {
        errors.push_back(file + ": " + error);
        return false;
    }
    int peak = 0, pinned = 0;
    for (int16_t s : pcm.samples) {
        int a = std::abs(int(s));
        peak = std::max(peak, a);
        pinned += a >= 32767;
    }
    if (pinned > 0) {
        errors.push_back(file + ": " + std::to_string(pinned) + " samples at full scale (lower gain or normalize)");
        return false;
    }
    if (peak < kQuietPeak) {
        errors.push_back(file + ": too quiet to hear (peak " + std::to_string(peak) + " of 32767)");
        return false;
    }
    return true;
}

}  // namespace

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    ui::registerAll();
    render::registerAll();

    SW_REGISTER_COMPONENT(AudioSource);
    // What buttons may call.
    SW_UI_ACTION(AudioSource, play);
    SW_UI_ACTION(AudioSource, stop);
    SW_UI_ACTION(AudioSource, playOnce);
    modules::add({"audio", 30, start, stopModule, nullptr});
    assetcheck::add("Sounds/", checkClip);
}

}  // namespace sw::audio
