// The sound service over the recording device: one-shots, sources (loop, stop, mute), the record
// for headless dumps, the authored clips and their asset check.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/runtime/AssetCheck.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/World.h"
#include "platform/synth/Synth.h"

using namespace sw;

namespace {

namespace fs = std::filesystem;

// The run() times in the tests are picked against these lengths: 0.1 s outlasts the click but not
// the tick. Re-authoring a clip at another length can break a test that never mentions it.
const ClipRef kClick{"Sounds/button_click"};  // 0.07 s
const ClipRef kTick{"Sounds/countdown_tick"};  // 1.0 s
const ClipRef kThrow{"Sounds/knife_throw"};

// Engine and audio device are global, so both are reset before and after each test. Tests start
// sounds, step the clock by hand with run(), then read back what the recording device logged; no
// real time passes.
struct Audio : ::testing::Test {
    void SetUp() override {
        log::setQuiet(true);
        engine::reset();
        // Passing null has to leave the recording device in place, since rec() dereferences
        // nullDevice() without a check.
        audio::setDevice(nullptr);
    }
    void TearDown() override {
        engine::reset();
        audio::setDevice(nullptr);
    }
    audio::NullAudioDevice& rec() { return *audio::nullDevice(); }
    // Frames of 1/60 s with the audio step the module's system would take.
    void run(float seconds) {
        // A started step counts as a whole frame: run(1.0f / 60) takes exactly one, and run(0.25f)
        // about 15. Float rounding can add one more, so times are compared with a tolerance.
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            engine::frame(1.0f / 60);
            audio::update();
        }
    }
    // Only sets the source up; nothing sounds until the test calls play() or one of the one-shot
    // calls.
    AudioSource* source(const ClipRef& clip, bool loop) {
        SceneObject* o = world().create("Speaker");
        auto* s = o->addComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return s;
    }
    // Counts over the whole record so far, not just since the last call, so earlier sounds of the
    // same clip in a test add to the result.
    int count(audio::SoundEvent::Kind kind, const std::string& clip) {
        int n = 0;
        for (auto& e : rec().events()) n += e.kind == kind && e.clip == clip;
        return n;
    }
};

}  // namespace

TEST_F(Audio, OverlappingOneShotsBothPlayAndEndByTheirLength) {
    // Moves the clock off zero, so the start time checked below cannot match merely because both
    // values are 0.
    run(0.5f);
    audio::VoiceId a = audio::playOneShot(kClick, 1.0f);
    audio::VoiceId b = audio::playOneShot(kClick, 0.5f);
    audio::VoiceId c = audio::playOneShot(kThrow, 1.0f);
    // Id 0 means no voice was started, which is why ids can be tested as booleans.
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio::isPlaying(a) && audio::isPlaying(b) && audio::isPlaying(c));
    EXPECT_FLOAT_EQ(rec().volume(b), 0.5f);
    ASSERT_EQ(rec().events().size(), 3u);
    EXPECT_EQ(rec().events()[0].time, rec().events()[1].time) << "same frame, same start";
    EXPECT_NEAR(rec().events()[0].time, Time::time(), 1e-9);

    run(0.1f);  // past the click (0.07 s), inside the throw (0.26 s)
    EXPECT_FALSE(audio::isPlaying(a));
    EXPECT_FALSE(audio::isPlaying(b));
    EXPECT_TRUE(audio::isPlaying(c));
    EXPECT_EQ(count(audio::SoundEvent::Kind::End, kClick.path), 2);
    // About 0.4 s have now passed since the start, beyond the 0.26 s throw as well.
    run(0.3f);
    EXPECT_EQ(rec().liveVoices(), 0u);
}

TEST_F(Audio, EmptyOrMissingClipsPlayNothing) {
    log::Capture log;
    EXPECT_EQ(audio::playOneShot(ClipRef{}, 1.0f), 0u);
    EXPECT_EQ(audio::playOneShot(ClipRef{"Sounds/no_such_clip"}, 1.0f), 0u);
    // The same missing clip is asked for again on purpose: were each failure logged, the count
    // below would be 2.
    EXPECT_EQ(audio::playOneShot(ClipRef{"Sounds/no_such_clip"}, 1.0f), 0u);
    EXPECT_EQ(log.count("Sounds/no_such_clip.json"), 1) << "reported once";
    EXPECT_TRUE(rec().events().empty());
}

TEST_F(Audio, LoopingSourcePlaysUntilStopped) {
    AudioSource* s = source(kClick, true);
    s->play();
    run(0.5f);  // many times the clip's length
    EXPECT_TRUE(s->isPlaying());
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(count(audio::SoundEvent::Kind::Stop, kClick.path), 1);
    // No frame is run between stop() and this check, so the voice must be gone at once and not at
    // the next update.
    EXPECT_EQ(rec().liveVoices(), 0u);

    // A source that does not loop ends by itself; play() restarts it.
    AudioSource* once = source(kClick, false);
    once->play();
    run(0.1f);
    EXPECT_FALSE(once->isPlaying());
    once->play();
    // Called twice with no frame between: if play() added a voice instead of replacing its own,
    // two would be live.
    once->play();
    EXPECT_TRUE(once->isPlaying());
    EXPECT_EQ(rec().liveVoices(), 1u) << "a restart replaces the voice";
}

TEST_F(Audio, StopAfterTheClipWasRemovedStillStops) {
    // The countdown: start the tick, then stop it and drop its clip.
    AudioSource* s = source(kTick, true);
    s->play();
    // The tick loops and no frame is run, so only this call can have silenced the source.
    s->stop();
    s->clip = {};
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_FALSE(s->isPlaying()) << "no clip, no sound";
}

TEST_F(Audio, MuteSilencesWithoutStopping) {
    AudioSource* s = source(kTick, true);
    // Deliberately not 1, so that unmuting to the source's own volume can be told from unmuting to
    // full volume.
    s->volume = 0.8f;
    s->play();
    // The newest event is the start that play() just recorded; read it before anything else adds
    // an event.
    audio::VoiceId v = rec().events().back().voice;
    s->setMute(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(rec().volume(v), 0.0f);
    // Unlike a plain write to the field, setMute() reaches the live voice without waiting for a
    // frame.
    s->setMute(false);
    EXPECT_FLOAT_EQ(rec().volume(v), 0.8f);

    // Written as a field (as a settings switch does), it applies on the next frame.
    s->mute = true;
    run(1.0f / 60);
    EXPECT_FLOAT_EQ(rec().volume(v), 0.0f);

    // One-shots through a muted source sound at 0, and follow the unmute.
    s->playOneShot(kClick, 0.5f);
    audio::VoiceId shot = rec().events().back().voice;
    EXPECT_FLOAT_EQ(rec().volume(shot), 0.0f);
    s->setMute(false);
    // The shot's own 0.5 times the source's 0.8 gives 0.4, so a shot started while muted must keep
    // its scale for later.
    EXPECT_FLOAT_EQ(rec().volume(shot), 0.4f);
}

TEST_F(Audio, PlayOnceOverlapsWhereAPlayRestarts) {
    AudioSource* s = source(kThrow, false);
    s->playOnce();
    s->playOnce();
    EXPECT_EQ(rec().liveVoices(), 2u) << "quick taps overlap";
    EXPECT_FALSE(s->isPlaying()) << "one-shots are not the source's own clip";
    s->play();
    s->play();
    // Two one-shots plus the source's single own voice: the second play() replaced the first and
    // left the one-shots alone.
    EXPECT_EQ(rec().liveVoices(), 3u);
}

TEST_F(Audio, PlayOnAwakeFollowsEnableAndDisable) {
    SceneObject* o = world().create("Ambience");
    // Switched off first, so that clip, loop and playOnAwake are all set before the source is
    // first enabled.
    o->setActive(false);
    auto* s = o->addComponent<AudioSource>();
    s->clip = kTick;
    s->loop = true;
    s->playOnAwake = true;
    EXPECT_FALSE(s->isPlaying());
    o->setActive(true);
    EXPECT_TRUE(s->isPlaying());
    o->setActive(false);
    EXPECT_FALSE(s->isPlaying());
    // Disabling ends the voice as a Stop, not as an End, which is for clips that run out by
    // themselves.
    EXPECT_EQ(count(audio::SoundEvent::Kind::Stop, kTick.path), 1);
}

TEST_F(Audio, DumpListsEveryVoiceWithItsGameTime) {
    run(0.25f);
    audio::playOneShot(kClick, 1.0f);
    AudioSource* s = source(kTick, true);
    s->play();
    // Long enough for the 0.07 s click to end by itself while the looping tick goes on, which
    // fixes the order: start, start, end, stop.
    run(0.2f);
    s->stop();
    auto dump = audio::dumpSounds();
    ASSERT_EQ(dump.size(), 4u);
    EXPECT_EQ(dump[0]["event"], "start");
    EXPECT_EQ(dump[0]["clip"], kClick.path);
    EXPECT_EQ(dump[1]["clip"], kTick.path);
    EXPECT_EQ(dump[1]["loop"], true);
    EXPECT_EQ(dump[2]["event"], "end");
    EXPECT_EQ(dump[3]["event"], "stop");
    // The tolerance is a little wider than one frame (0.0167 s), the most that run() may
    // overshoot.
    EXPECT_NEAR(dump[0]["t"].get<double>(), 0.25, 0.02);
    EXPECT_GT(dump[3]["t"].get<double>(), dump[2]["t"].get<double>());
    // The text opens with [{"t", so the key sits at index 2. A JSON object that sorts its keys
    // would put "clip" first and fail here.
    EXPECT_EQ(std::string(dump.dump()).find("\"t\""), 2u) << "keys in a fixed order: " << dump.dump();
}

// Every clip the game plays exists, renders the same twice and sounds unlike every other clip.
TEST_F(Audio, GameClipsExistRenderDeterministicallyAndDiffer) {
    // The list is kept by hand: a new clip is covered only once its name is added here.
    const char* names[] = {"knife_throw", "wood_hit_1", "wood_hit_2", "wood_hit_3", "target_break", "knife_clash",
                           "apple_splat", "button_click", "countdown_tick", "unlock", "random_hop", "boss_start_1",
                           "boss_start_2", "boss_start_3", "boss_win_1", "boss_win_2", "boss_win_3", "gift",
                           "double_xp", "lock_click", "confirm_click", "game_over"};
    std::vector<Pcm> rendered;
    for (const char* n : names) {
        std::string path = std::string("Sounds/") + n;
        const nlohmann::json* doc = assets::json(path);
        ASSERT_NE(doc, nullptr) << path;
        Pcm a, b;
        std::string err;
        ASSERT_TRUE(renderClip(*doc, a, err)) << path << ": " << err;
        ASSERT_TRUE(renderClip(*doc, b, err));
        // Compared sample for sample, so any randomness in a clip must come out the same on each
        // render.
        EXPECT_EQ(a.samples, b.samples) << path;
        rendered.push_back(std::move(a));
    }
    // Distinct: no two clips correlate strongly over their common start (normalised dot product).
    for (size_t i = 0; i < rendered.size(); ++i)
        for (size_t j = i + 1; j < rendered.size(); ++j) {
            const Pcm& x = rendered[i];
            const Pcm& y = rendered[j];
            size_t n = std::min(x.frames(), y.frames());
            double dot = 0, ex = 0, ey = 0;
            for (size_t k = 0; k < n; ++k) {
                // Samples are interleaved, so k * channels is the first channel of frame k. Using
                // that channel alone lets clips with different channel counts be compared.
                double u = x.samples[k * x.channels], v = y.samples[k * y.channels];
                dot += u * v;
                ex += u * u;
                ey += v * v;
            }
            // Dividing by both energies takes loudness out: {2, 4} against {1, 2} gives 10 /
            // sqrt(20 * 5) = 1, fully alike. A silent or empty stretch counts as 0 instead of
            // dividing by zero.
            double corr = ex > 0 && ey > 0 ? dot / std::sqrt(ex * ey) : 0;
            // The absolute value makes an upside-down copy of a clip count as alike too.
            EXPECT_LT(std::fabs(corr), 0.9) << names[i] << " and " << names[j] << " sound alike";
        }
}

TEST(AudioAssets, CheckerReportsBrokenPinnedAndFaintClips) {
    log::setQuiet(true);
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("sw_audio_assets_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Sounds");
    // The temporary stream closes at the end of the statement, so each file is fully written
    // before the checker reads it.
    auto put = [&](const std::string& name, const std::string& text) { std::ofstream(dir / "Sounds" / (name + ".json")) << text; };
    put("good", R"({"duration": 0.1, "normalize": 0.7, "parts": [{"osc": "sine", "pitch": 440}]})");
    put("bad", R"({"duration": 0.1, "parts": [{"osc": "sine", "pitch": -4}]})");
    put("loud", R"({"duration": 0.1, "gain": 8, "dcBlock": false, "parts": [{"osc": "square", "pitch": 100}]})");
    put("faint", R"({"duration": 0.1, "gain": 0.01, "parts": [{"osc": "sine", "pitch": 440}]})");
    assets::setRoot(dir);
    // Clips cached from the real asset folder must go, or they could be served in place of the
    // files just written. The same holds on the way back below.
    assets::clearCache();
    std::vector<std::string> errors;
    assetcheck::runAll(errors);
    auto mentions = [&](const std::string& text) {
        for (auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    };
    // EXPECT rather than ASSERT from here on: a failure must not return early and skip restoring
    // the asset root for later tests.
    EXPECT_TRUE(mentions("Sounds/bad.json: parts[0].pitch"));
    EXPECT_TRUE(mentions("Sounds/loud.json: ") && mentions("full scale"));
    EXPECT_TRUE(mentions("Sounds/faint.json: too quiet"));
    EXPECT_FALSE(mentions("Sounds/good.json"));
    assets::setRoot(SPINWOOD_ASSET_DIR);
    assets::clearCache();
    fs::remove_all(dir);
}

// The mixing output over SDL's silent "dummy" driver: voices start, overlap, re-level and stop.
TEST(MixerOutput, StartsOverlapsAndStopsVoices) {
    // Must be set before open(), as SDL picks its driver when audio is initialised. The dummy
    // driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto mixer = audio::MixerAudioDevice::open(error);
    ASSERT_NE(mixer, nullptr) << error;
    const Pcm* tick = loadClip(kTick.path);
    ASSERT_NE(tick, nullptr);
    uint32_t a = mixer->start(kTick.path, *tick, 1.0f, true);
    uint32_t b = mixer->start(kTick.path, *tick, 0.5f, false);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(mixer->playing(a));
    EXPECT_TRUE(mixer->playing(b));
    // Volume 0 does not end a voice: b is still expected to play further down.
    mixer->setVolume(b, 0.0f);
    mixer->stop(a);
    EXPECT_FALSE(mixer->playing(a));
    EXPECT_TRUE(mixer->playing(b));
    // Overlapping voices each play rather than cutting each other.
    std::vector<uint32_t> many;
    // Looped, so none can run out by itself before it is checked.
    for (int i = 0; i < 40; ++i) many.push_back(mixer->start(kTick.path, *tick, 0.1f, true));
    for (uint32_t v : many) EXPECT_TRUE(mixer->playing(v));
    // Closes the output while the dummy driver is still selected, and only then clears the
    // variable.
    mixer.reset();
    unsetenv("SDL_AUDIODRIVER");
}

// Clips converted ahead (the clip worker does it as it renders them) start by lookup alone; a
// clip no one prepared is converted by its first start, and counted.
TEST(MixerOutput, PreparedClipsStartWithoutConverting) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto mixer = audio::MixerAudioDevice::open(error);
    ASSERT_NE(mixer, nullptr) << error;
    const Clip* tick = findClip(kTick.path, true);
    const Clip* click = findClip(kClick.path, true);
    ASSERT_TRUE(tick && click);
    std::thread worker([&] {
        mixer->prepare(tick->path, tick->pcm);
        // Preparing the same clip twice must be harmless, and the conversion count checked below
        // stays 0.
        mixer->prepare(tick->path, tick->pcm);
    });
    // Joined before the first start, so the prepared clip is sure to be ready and the count does
    // not depend on thread timing.
    worker.join();
    EXPECT_NE(mixer->start(tick->path, tick->pcm, 1.0f, false), 0u);
    EXPECT_EQ(mixer->convertedAtStart(), 0);
    EXPECT_NE(mixer->start(click->path, click->pcm, 1.0f, false), 0u);
    EXPECT_NE(mixer->start(click->path, click->pcm, 1.0f, false), 0u);
    // Two starts of the click but one conversion: the first start keeps its result for the second.
    EXPECT_EQ(mixer->convertedAtStart(), 1);
    mixer.reset();
    unsetenv("SDL_AUDIODRIVER");
}
