// The parsed form of a sound clip document (format: "Sound and animation" in docs/architecture.md
// and the field comments below).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sw::synth {

enum class Curve { Linear, Exp };

// A value over a part's local time (seconds): one point is a constant; between points the
// value follows `curve` (Exp is geometric between positive values, a fast-then-slow bend
// otherwise); before the first and after the last point it holds.
struct Sweep {
    std::vector<std::pair<float, float>> points;
    Curve curve = Curve::Linear;

    float at(float t) const;
};

// ADSR in seconds (sustain is a level 0..1); the note is held for `length` seconds, then
// released. Decay and release are exponential and reach silence at their ends.
struct Adsr {
    float attack = 0.002f;
    float decay = 0.1f;
    float sustain = 0.0f;
    float release = 0.02f;
};

struct AmpEnvelope {
    bool breakpoints = false;
    Adsr adsr;
    // Note-on time for ADSR (seconds from the part's start).
    float length = 0.0f;
    // Level over time when `breakpoints`.
    Sweep points;

    float at(float t) const;
    // Local time after which the envelope is silent for good.
    float end() const;
};

enum class Wave { Sine, Square, Saw, Triangle, White, Pink, Fm };
enum class FilterType { LowPass1, HighPass1, LowPass, HighPass, BandPass };

struct Filter {
    FilterType type = FilterType::LowPass;
    // Hz over the part's time.
    Sweep cutoff;
    // Resonance of the biquads (0.707 is flat).
    float q = 0.707f;
};

struct Echo {
    bool on = false;
    float time = 0.1f;
    float feedback = 0.3f;
    float mix = 0.3f;
};

struct Part {
    Wave wave = Wave::Sine;
    // Seconds from the clip's start.
    float start = 0.0f;
    float gain = 1.0f;
    // -1 left .. 1 right; stereo clips only.
    float pan = 0.0f;
    // Hz over the part's time.
    Sweep pitch;
    // Square wave: fraction of the period spent high.
    float duty = 0.5f;
    // FM pair: modulator frequency = carrier * ratio; index in radians over time.
    float fmRatio = 1.0f;
    Sweep fmIndex;
    AmpEnvelope amp;
    std::vector<Filter> filters;
    // tanh saturation amount; 0 is clean.
    float drive = 0.0f;
    Echo echo;
    uint32_t seed = 1;
};

struct ClipSpec {
    float duration = 0.0f;
    int sampleRate = 44100;
    int channels = 1;
    float gain = 1.0f;
    // Peak level to scale the mix to before `gain`; 0 leaves the level alone.
    float normalize = 0.0f;
    uint32_t seed = 1;
    float fadeIn = 0.002f;
    float fadeOut = 0.01f;
    bool dcBlock = true;
    Echo echo;
    std::vector<Part> parts;
};

// Reads a clip document; on failure returns false with "field.path: what is wrong".
bool parseClip(const nlohmann::json& doc, ClipSpec& out, std::string& error);

}  // namespace sw::synth
