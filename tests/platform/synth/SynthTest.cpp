// Clip rendering: determinism, lengths, envelope ends, pitch, errors, the cache and every authored clip.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/synth/Synth.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A failed render is recorded but does not stop the caller, which then gets whatever samples there
// are.
sw::Pcm render(const json& doc) {
    sw::Pcm pcm;
    std::string error;
    EXPECT_TRUE(sw::renderClip(doc, pcm, error)) << error;
    return pcm;
}

// Sign changes of one channel between two frames.
int crossings(const sw::Pcm& pcm, int from, int to) {
    int n = 0;
    // Zero counts as positive, so a wave that touches zero and turns back adds nothing. Samples
    // are indexed by frame, which is right for mono clips only; in stereo the two channels
    // alternate.
    for (int i = from + 1; i < to; ++i) n += (pcm.samples[i - 1] < 0) != (pcm.samples[i] < 0);
    return n;
}

// One document that uses most kinds of source and effect at once, so that a hidden state in any of
// them would show as a difference between two renders. Its two noise parts are what the seed acts
// on.
const json kBusy = json::parse(R"({
  "duration": 0.4, "channels": 2, "normalize": 0.9, "seed": 7,
  "echo": {"time": 0.05, "feedback": 0.4, "mix": 0.3},
  "parts": [
    {"osc": "pink", "pan": -0.5, "amp": {"attack": 0.01, "decay": 0.2},
     "filters": [{"type": "bandpass", "cutoff": {"from": 300, "to": 4000}, "q": 3}]},
    {"osc": "fm", "pitch": {"from": 600, "to": 300}, "fm": {"ratio": 1.41, "index": {"from": 6, "to": 0.5}},
     "drive": 3, "pan": 0.6, "amp": {"points": [[0, 0], [0.01, 1], [0.3, 0]]}},
    {"osc": "white", "start": 0.1, "amp": {"decay": 0.05}, "filters": [{"type": "highpass", "cutoff": 2000}]}
  ]})");

TEST(Synth, SameDocumentGivesSameSamplesAndSeedChangesNoise) {
    sw::Pcm a = render(kBusy);
    sw::Pcm b = render(kBusy);
    ASSERT_FALSE(a.samples.empty());
    EXPECT_EQ(a.samples, b.samples);
    // Two silent clips would be equal as well, so more than 1000 samples have to be clearly
    // audible.
    int loud = 0;
    for (int16_t s : a.samples) loud += std::abs(int(s)) > 1000;
    EXPECT_GT(loud, 1000);

    // Only the seed differs from the first document, so any change in the samples comes from the
    // noise.
    json other = kBusy;
    other["seed"] = 8;
    EXPECT_NE(render(other).samples, a.samples);
}

struct LengthCase {
    float duration;
    int sampleRate;
    int channels;
};

TEST(Synth, DurationGivesSampleCountRenderedOrMeasured) {
    // The frames are duration times rate: 0.25 s at 44100 is 11025, and 2.5 s at 8000 is 20000,
    // which in stereo makes 40000 samples.
    const LengthCase cases[] = {{0.25f, 44100, 1}, {1.0f, 22050, 2}, {0.01f, 48000, 1}, {2.5f, 8000, 2}};
    for (const LengthCase& c : cases) {
        json doc = {{"duration", c.duration},
                    {"sampleRate", c.sampleRate},
                    {"channels", c.channels},
                    {"parts", json::array({{{"osc", "sine"}, {"pitch", 220}}})}};
        sw::Pcm pcm = render(doc);
        int frames = static_cast<int>(std::lround(c.duration * c.sampleRate));
        EXPECT_EQ(pcm.sampleRate, c.sampleRate);
        EXPECT_EQ(pcm.channels, c.channels);
        EXPECT_EQ(pcm.frames(), frames);
        EXPECT_EQ(pcm.samples.size(), static_cast<size_t>(frames * c.channels));
        EXPECT_NEAR(pcm.seconds(), c.duration, 1.0f / c.sampleRate);
        // Measured only (a silent output): the same rate, channels and length, no samples.
        sw::Pcm measured;
        std::string error;
        // The last argument asks for the length alone. frames() must then come from a stored
        // count, as there are no samples to divide.
        ASSERT_TRUE(sw::renderClip(doc, measured, error, nullptr, true)) << error;
        EXPECT_TRUE(measured.samples.empty());
        EXPECT_EQ(measured.sampleRate, pcm.sampleRate);
        EXPECT_EQ(measured.channels, pcm.channels);
        EXPECT_EQ(measured.frames(), pcm.frames());
    }
}

TEST(Synth, EnvelopeIsSilentOutsideItsSpan) {
    // start 0.1 s; note ends at 0.2 s (ADSR length) or the last breakpoint, release ends at 0.25 s.
    const json amps[] = {
        {{"attack", 0.01}, {"decay", 0.05}, {"sustain", 0.5}, {"length", 0.1}, {"release", 0.05}},
        {{"points", {{0.0, 0.0}, {0.02, 1.0}, {0.1, 0.6}, {0.15, 0.0}}}},
    };
    for (const json& amp : amps) {
        // The DC filter and the fades are off because they change samples at the edges: a filter's
        // tail would go on after the note has ended, and the test wants exact zeros there.
        json doc = {{"duration", 0.5}, {"dcBlock", false}, {"fadeIn", 0}, {"fadeOut", 0},
                    {"parts", json::array({{{"osc", "square"}, {"pitch", 330}, {"start", 0.1}, {"amp", amp}}})}};
        sw::Pcm pcm = render(doc);
        const int sr = pcm.sampleRate;
        int outside = 0, during = 0;
        for (int i = 0; i < pcm.frames(); ++i) {
            bool quiet = pcm.samples[i] == 0;
            // Outside is before 0.1 s or after 0.25 s, with one frame to spare for rounding.
            // Envelope times count from the part's start, so the last breakpoint at 0.15 falls on
            // 0.25 s.
            if (i < sr / 10 || i > sr / 4 + 1) outside += !quiet;
            // This window is 0.06 s long, and at least 0.05 s of it must sound. Without that check
            // a silent clip would pass.
            if (i > sr * 0.12 && i < sr * 0.18) during += !quiet;
        }
        EXPECT_EQ(outside, 0) << amp.dump();
        EXPECT_GT(during, sr * 0.05) << amp.dump();
        // The sustain / breakpoint level holds the note up before the release.
        int peakLate = 0;
        // At 0.17 s the note is 0.07 s old: the first envelope has finished its 0.01 attack and
        // 0.05 decay and sits at its sustain of 0.5, and the second is between its points 1.0 and
        // 0.6.
        for (int i = int(sr * 0.17); i < int(sr * 0.18); ++i) peakLate = std::max(peakLate, std::abs(int(pcm.samples[i])));
        EXPECT_GT(peakLate, 8000) << amp.dump();
    }
}

TEST(Synth, PitchSweepFollowsItsEnds) {
    json doc = {{"duration", 1.0},
                {"parts", json::array({{{"osc", "sine"},
                                        {"pitch", {{"from", 200}, {"to", 800}, {"time", 0.5}, {"curve", "exp"}}},
                                        {"amp", {{"attack", 0.001}, {"sustain", 1.0}}}}})}};
    sw::Pcm pcm = render(doc);
    // Two crossings a period: the last half second holds 800 Hz; the first tenth sits near 200-265 Hz.
    EXPECT_NEAR(crossings(pcm, 22050, 44100 - 441), 2 * 800 * 0.49, 6);
    int early = crossings(pcm, 0, 4410);
    // The bounds are 38 and 56 for a tenth of a second. A pitch already at 800 Hz would give about
    // 160.
    EXPECT_GT(early, 2 * 200 / 10 - 2);
    EXPECT_LT(early, 2 * 270 / 10 + 2);
}

// Sign changes stand in for brightness: white noise changes sign very often, and a low-pass at 400
// Hz leaves slow waves that cross zero seldom. The two documents differ in the filter alone.
TEST(Synth, LowPassDarkensNoise) {
    json doc = {{"duration", 0.5}, {"parts", json::array({{{"osc", "white"}, {"amp", {{"sustain", 1.0}}}}})}};
    int bright = crossings(render(doc), 0, 20000);
    doc["parts"][0]["filters"] = json::array({{{"type", "lowpass"}, {"cutoff", 400}}});
    int dark = crossings(render(doc), 0, 20000);
    EXPECT_LT(dark * 5, bright);
}

// Each row pairs a document with the path that its error must begin with. Paths count from 0, so
// parts[1] is the second part. A misspelt key such as "atack" is an error too and is not ignored.
TEST(Synth, BadDocumentNamesTheField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"([1, 2])", "(document)"},
        {R"({"parts": [{"osc": "sine", "pitch": 440}]})", "duration"},
        {R"({"duration": -1, "parts": [{"osc": "sine", "pitch": 440}]})", "duration"},
        {R"({"duration": 0.1})", "parts"},
        {R"({"duration": 0.1, "parts": []})", "parts"},
        {R"({"duration": 0.1, "parts": [{"pitch": 440}]})", "parts[0].osc"},
        {R"({"duration": 0.1, "parts": [{"osc": "kazoo", "pitch": 440}]})", "parts[0].osc"},
        {R"({"duration": 0.1, "parts": [{"osc": "saw"}]})", "parts[0].pitch"},
        {R"({"duration": 0.1, "parts": [{"osc": "saw", "pitch": {"to": 5}}]})", "parts[0].pitch.from"},
        {R"({"duration": 0.1, "parts": [{"osc": "white"}, {"osc": "sine", "pitch": 9, "amp": {"atack": 1}}]})",
         "parts[1].amp.atack"},
        {R"({"duration": 0.1, "parts": [{"osc": "sine", "pitch": 9, "amp": {"points": [[0.1, 1], [0.05, 0]]}}]})",
         "parts[0].amp.points[1][0]"},
        {R"({"duration": 0.1, "parts": [{"osc": "white", "filters": [{"type": "lowpass", "cutoff": "high"}]}]})",
         "parts[0].filters[0].cutoff"},
        {R"({"duration": 0.1, "parts": [{"osc": "fm", "pitch": 200}]})", "parts[0].fm"},
        {R"({"duration": 0.1, "channels": 3, "parts": [{"osc": "white"}]})", "channels"},
        {R"({"duration": 0.1, "echo": {"feedback": 2}, "parts": [{"osc": "white"}]})", "echo.feedback"},
    };
    for (const auto& [text, field] : cases) {
        sw::Pcm pcm;
        // Filled beforehand to show that a failed render leaves the caller's samples alone.
        pcm.samples = {1, 2, 3};
        std::string error;
        EXPECT_FALSE(sw::renderClip(json::parse(text), pcm, error)) << text;
        // rfind with position 0 can only match at the start, so the path has to lead the message
        // and not just occur in it.
        EXPECT_EQ(error.rfind(field, 0), 0u) << text << " -> " << error;
        EXPECT_EQ(pcm.samples.size(), 3u) << text;
    }
}

TEST(Synth, LoadClipCachesAndReportsTheFile) {
    // The process id keeps test runs that go on at the same time out of each other's files.
    fs::path root = fs::temp_directory_path() / ("sw_synth_test_" + std::to_string(::getpid()));
    fs::create_directories(root / "Sounds");
    std::ofstream(root / "Sounds" / "good.json") << R"({"duration": 0.1, "parts": [{"osc": "sine", "pitch": 440}]})";
    std::ofstream(root / "Sounds" / "bad.json") << R"({"duration": 0.1, "parts": [{"osc": "sine", "pitch": -4}]})";
    std::ofstream(root / "Sounds" / "broken.json") << R"({"duration": )";
    sw::log::setQuiet(true);
    sw::log::Capture log;
    sw::setClipRoot(root.string());

    const sw::Pcm* good = sw::loadClip("Sounds/good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->frames(), 4410);
    // The same pointer, not just equal samples: the second call must come from the cache.
    EXPECT_EQ(sw::loadClip("Sounds/good"), good);

    EXPECT_EQ(sw::loadClip("Sounds/bad"), nullptr);
    EXPECT_EQ(sw::loadClip("Sounds/bad"), nullptr);
    // Two loads but one message, so a failure is remembered like a clip and does not fill the log
    // when a sound is asked for again and again.
    EXPECT_EQ(log.count("Sounds/bad.json: parts[0].pitch"), 1);
    EXPECT_EQ(sw::loadClip("Sounds/broken"), nullptr);
    EXPECT_TRUE(log.contains(sw::log::Level::Error, "Sounds/broken.json: not valid JSON"));
    EXPECT_EQ(sw::loadClip("Sounds/missing"), nullptr);
    EXPECT_TRUE(log.contains(sw::log::Level::Error, "Sounds/missing.json"));

    // The clip root is shared by the whole process, so it is put back for the tests that read the
    // real assets.
    sw::setClipRoot(SPINWOOD_ASSET_DIR);
    fs::remove_all(root);
}

// An output that keeps its own copy of a clip's samples leaves the cache its length alone; one
// that does not leaves the samples where they are. Either way the output saw them first.
TEST(Synth, AClipHandedToAnOutputThatKeepsItIsHeldByItsLengthAlone) {
    fs::path root = fs::temp_directory_path() / ("sw_synth_handover_" + std::to_string(::getpid()));
    fs::create_directories(root / "Sounds");
    std::ofstream(root / "Sounds" / "tone.json") << R"({"duration": 0.1, "parts": [{"osc": "sine", "pitch": 440}]})";
    for (const bool kept : {true, false}) {
        // Setting the root again must also drop the cached clip. Otherwise the second pass would
        // find it in the cache, the handler would not run, and seen would stay 0.
        sw::setClipRoot(root.string());
        size_t seen = 0;
        sw::setClipRenderedHandler([&](const sw::Clip& c) {
            seen = c.pcm.samples.size();
            // The return value tells the cache whether the output now has its own copy, and so
            // whether the samples can be let go.
            return kept;
        });
        const sw::Pcm* pcm = sw::loadClip("Sounds/tone");
        // The handler refers to locals of this loop pass, so it has to be removed before they end.
        sw::setClipRenderedHandler({});
        ASSERT_NE(pcm, nullptr) << kept;
        EXPECT_EQ(seen, 4410u) << kept;
        EXPECT_EQ(pcm->frames(), 4410) << kept;
        EXPECT_EQ(pcm->samples.size(), kept ? 0u : 4410u) << kept;
    }
    sw::setClipRoot(SPINWOOD_ASSET_DIR);
    fs::remove_all(root);
}

// Every authored clip renders, is short, uses the range without pinning and starts and ends quietly.
TEST(Synth, AuthoredClipsAreClean) {
    sw::setClipRoot(SPINWOOD_ASSET_DIR);
    int count = 0;
    for (const auto& e : fs::directory_iterator(fs::path(SPINWOOD_ASSET_DIR) / "Sounds")) {
        if (e.path().extension() != ".json") continue;
        std::string name = "Sounds/" + e.path().stem().string();
        const sw::Pcm* pcm = sw::loadClip(name);
        ASSERT_NE(pcm, nullptr) << name;
        ++count;
        EXPECT_LE(pcm->seconds(), 3.0f) << name;
        int peak = 0, pinned = 0;
        double sum = 0.0;
        for (int16_t s : pcm->samples) {
            peak = std::max(peak, std::abs(int(s)));
            // 32767 is the highest 16-bit sample; a sample that reaches it has probably been cut
            // off there.
            pinned += std::abs(int(s)) >= 32767;
            sum += s;
        }
        EXPECT_EQ(pinned, 0) << name;
        EXPECT_GT(peak, 8000) << name;
        // The mean shows a constant offset, which must stay below 1% of full scale, about 327.
        EXPECT_LT(std::fabs(sum / pcm->samples.size()), 0.01 * 32768) << name;
        // A clip that began or ended far from zero would click; 64 is about 0.2% of full scale.
        EXPECT_LE(std::abs(int(pcm->samples.front())), 64) << name;
        EXPECT_LE(std::abs(int(pcm->samples.back())), 64) << name;
    }
    // Guards against a wrong or nearly empty folder, where the loop would check little or nothing
    // and still pass.
    EXPECT_GE(count, 20);
    sw::clearClipCache();
}

}  // namespace
