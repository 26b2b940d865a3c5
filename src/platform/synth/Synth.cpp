/*
 * Renders a clip document into 16-bit PCM. renderClip parses it, has renderPart fill a mono buffer
 * for each part, and pans that into one float mix per channel. Echo, DC blocking, level, soft
 * clipping and fades then work on the whole mix. Oscillator and FilterState carry state from one
 * sample to the next, so each part gets new ones and runs them in sample order.
 */
#include "platform/synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/synth/ClipSpec.h"

namespace sw {
namespace {

using namespace sw::synth;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Soft clip starts bending above this level.
constexpr float kKnee = 0.8f;
// DC blocker corner, Hz.
constexpr float kDcCorner = 20.0f;
// Filter coefficients follow their cutoff sweep every this many samples.
constexpr int kFilterStride = 8;

// Small fixed generator so noise is the same on every platform and library.
class Noise {
public:
    // A zero state would stay zero under shifts and xors and give -1 for good, so seed 0 is
    // replaced.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    // Uniform in [-1, 1).
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// Smooths the jump of a naive saw or square at phase 0 (t) for phase step dt.
float polyBlep(float t, float dt) {
    // Non-zero only within one step of the wrap. At t = 0 it is -1, which lifts a saw's first
    // sample from -1 to 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

class Oscillator {
public:
    Oscillator(const Part& p, float sampleRate) : part_(p), sr_(sampleRate), noise_(p.seed) {}

    float next(float t) {
        // Noise returns before the pitch is looked up, as a noise part may have none.
        switch (part_.wave) {
            case Wave::White: return noise_.next();
            case Wave::Pink: return pink();
            default: break;
        }
        float hz = part_.pitch.at(t);
        // At most half a cycle per sample: 20000 Hz at a rate of 8000 would be 2.5 cycles and is
        // held at 0.5.
        float dt = std::min(hz / sr_, 0.5f);
        float ph = phase_;
        // Phase is accumulated rather than computed from t, so a pitch sweep changes speed without
        // a jump in the wave.
        phase_ += dt;
        phase_ -= std::floor(phase_);
        switch (part_.wave) {
            case Wave::Sine: return std::sin(kTwoPi * ph);
            case Wave::Triangle: return ph < 0.5f ? 4.0f * ph - 1.0f : 3.0f - 4.0f * ph;
            case Wave::Saw: return 2.0f * ph - 1.0f - polyBlep(ph, dt);
            case Wave::Square: {
                float d = part_.duty;
                float v = ph < d ? 1.0f : -1.0f;
                // Moves the falling edge to phase 0, where polyBlep expects a jump: with duty
                // 0.25, phase 0.25 becomes 0.
                float shifted = ph + 1.0f - d;
                shifted -= std::floor(shifted);
                // Remove the offset a duty other than 1/2 leaves.
                return v + polyBlep(ph, dt) - polyBlep(shifted, dt) - (2.0f * d - 1.0f);
            }
            case Wave::Fm: {
                float mph = modPhase_;
                modPhase_ += dt * part_.fmRatio;
                modPhase_ -= std::floor(modPhase_);
                return std::sin(kTwoPi * ph + part_.fmIndex.at(t) * std::sin(kTwoPi * mph));
            }
            default: return 0.0f;
        }
    }

private:
    // Pink by a weighted sum of three one-pole filtered white streams.
    float pink() {
        float w = noise_.next();
        b0_ = 0.99765f * b0_ + w * 0.0990460f;
        b1_ = 0.96300f * b1_ + w * 0.2965164f;
        b2_ = 0.57000f * b2_ + w * 1.0526913f;
        return (b0_ + b1_ + b2_ + w * 0.1848f) * 0.22f;
    }

    const Part& part_;
    float sr_;
    Noise noise_;
    float phase_ = 0.0f;
    float modPhase_ = 0.0f;
    float b0_ = 0.0f, b1_ = 0.0f, b2_ = 0.0f;
};

// Refers to the Filter without copying it, so the Filter must outlive this. y1_ is the whole
// memory of a one-pole filter, but the last output of a biquad.
class FilterState {
public:
    FilterState(const Filter& f, float sampleRate) : f_(f), sr_(sampleRate) {}

    float process(float x, float t, int n) {
        // n counts from the part's start, so the first sample sets the coefficients before they
        // are used.
        if (n % kFilterStride == 0) update(t);
        switch (f_.type) {
            case FilterType::LowPass1: y1_ += a_ * (x - y1_); return y1_;
            case FilterType::HighPass1: y1_ += a_ * (x - y1_); return x - y1_;
            default: {
                float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
                x2_ = x1_;
                x1_ = x;
                y2_ = y1_;
                y1_ = y;
                return y;
            }
        }
    }

private:
    void update(float t) {
        // Stays below half the sample rate, where the formulas stop working: at 44100 Hz a cutoff
        // of 22000 becomes 19845.
        float fc = std::clamp(f_.cutoff.at(t), 10.0f, 0.45f * sr_);
        if (f_.type == FilterType::LowPass1 || f_.type == FilterType::HighPass1) {
            a_ = 1.0f - std::exp(-kTwoPi * fc / sr_);
            return;
        }
        // Biquads after the well-known cookbook formulas.
        float w = kTwoPi * fc / sr_;
        float cw = std::cos(w);
        float alpha = std::sin(w) / (2.0f * f_.q);
        float a0 = 1.0f + alpha;
        float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
        switch (f_.type) {
            case FilterType::LowPass: b0 = b2 = (1.0f - cw) / 2.0f; b1 = 1.0f - cw; break;
            case FilterType::HighPass: b0 = b2 = (1.0f + cw) / 2.0f; b1 = -(1.0f + cw); break;
            // Peak gain 1 at the centre, whatever the q.
            default: b0 = alpha; b1 = 0.0f; b2 = -alpha; break;
        }
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2.0f * cw / a0;
        a2_ = (1.0f - alpha) / a0;
    }

    const Filter& f_;
    float sr_;
    float a_ = 1.0f;
    float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
    float x1_ = 0.0f, x2_ = 0.0f, y1_ = 0.0f, y2_ = 0.0f;
};

// Feedback echo over a buffer, in place from sample `from` on.
void applyEcho(std::vector<float>& buf, size_t from, const Echo& e, int sampleRate) {
    if (!e.on) return;
    // The line is a ring of `d` samples, at least one so that the modulo is valid.
    size_t d = std::max<size_t>(1, static_cast<size_t>(std::lround(e.time * sampleRate)));
    std::vector<float> line(d, 0.0f);
    size_t idx = 0;
    for (size_t i = from; i < buf.size(); ++i) {
        float delayed = line[idx];
        // Stores the sample before the echo is mixed in, so `mix` sets loudness without affecting
        // decay. With feedback and mix both 0.3, a click of 1 repeats at 0.3, 0.09 and 0.027.
        line[idx] = buf[i] + delayed * e.feedback;
        buf[i] += delayed * e.mix;
        idx = (idx + 1) % d;
    }
}

// Renders one part into a mono buffer the length of the clip.
void renderPart(const Part& p, const ClipSpec& c, std::vector<float>& buf) {
    const float sr = static_cast<float>(c.sampleRate);
    size_t first = static_cast<size_t>(std::lround(p.start * sr));
    // Ends with the envelope or the clip, whichever comes first.
    size_t last = std::min(buf.size(), first + static_cast<size_t>(std::ceil(p.amp.end() * sr)) + 1);
    Oscillator osc(p, sr);
    std::vector<FilterState> filters;
    filters.reserve(p.filters.size());
    for (const Filter& f : p.filters) filters.emplace_back(f, sr);
    // Scales the saturation so that an input of 1 still comes out as 1.
    float driveNorm = p.drive > 0.0f ? 1.0f / std::tanh(p.drive) : 1.0f;
    for (size_t i = first; i < last; ++i) {
        int n = static_cast<int>(i - first);
        float t = static_cast<float>(n) / sr;
        float x = osc.next(t);
        for (FilterState& f : filters) x = f.process(x, t, n);
        // The envelope comes before the drive, so quiet moments distort less; gain comes after it
        // and changes only the level.
        x *= p.amp.at(t);
        if (p.drive > 0.0f) x = std::tanh(p.drive * x) * driveNorm;
        buf[i] = x * p.gain;
    }
    // Runs to the end of the buffer, so repeats can sound after the part itself has ended.
    applyEcho(buf, first, p.echo, c.sampleRate);
}

// Continues smoothly from the knee and never exceeds 1: an input of 1 gives about 0.952.
float softClip(float x) {
    float a = std::fabs(x);
    if (a <= kKnee) return x;
    float bent = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
    return std::copysign(bent, x);
}

}  // namespace

bool renderClip(const nlohmann::json& doc, Pcm& out, std::string& error, const std::atomic<bool>* cancel,
                bool measureOnly) {
    ClipSpec c;
    if (!parseClip(doc, c, error)) return false;
    const size_t frames = static_cast<size_t>(std::lround(c.duration * static_cast<float>(c.sampleRate)));
    const int ch = c.channels;
    // The document has been parsed in full by now, so a faulty one fails here just as it would
    // when rendered.
    if (measureOnly) {
        Pcm pcm;
        pcm.sampleRate = c.sampleRate;
        pcm.channels = ch;
        pcm.measuredFrames = static_cast<int>(frames);
        out = std::move(pcm);
        return true;
    }
    std::vector<std::vector<float>> mix(ch, std::vector<float>(frames, 0.0f));
    std::vector<float> part(frames);
    for (const Part& p : c.parts) {
        // Checked between parts only; a part already started is finished first.
        if (cancel && cancel->load()) {
            error = "cancelled";
            return false;
        }
        // The buffer is shared by all parts and renderPart fills only its own stretch, so old
        // samples must go.
        std::fill(part.begin(), part.end(), 0.0f);
        renderPart(p, c, part);
        // Equal-power pan.
        float angle = (p.pan + 1.0f) * std::numbers::pi_v<float> / 4.0f;
        // The factor of root 2 makes the centre 1 on both sides; hard left gives about 1.414 and
        // 0. Mono ignores pan.
        float gains[2] = {ch == 2 ? std::cos(angle) * std::numbers::sqrt2_v<float> : 1.0f,
                          std::sin(angle) * std::numbers::sqrt2_v<float>};
        for (int k = 0; k < ch; ++k)
            for (size_t i = 0; i < frames; ++i) mix[k][i] += part[i] * gains[k];
    }

    float peak = 0.0f;
    for (auto& m : mix) {
        // Comes before the peak is taken, so normalising allows for the echoes.
        applyEcho(m, 0, c.echo, c.sampleRate);
        if (c.dcBlock) {
            float r = std::exp(-kTwoPi * kDcCorner / static_cast<float>(c.sampleRate));
            float px = 0.0f, py = 0.0f;
            for (float& v : m) {
                float y = v - px + r * py;
                px = v;
                py = y;
                v = y;
            }
        }
        // One peak for both channels keeps the stereo balance.
        for (float v : m) peak = std::max(peak, std::fabs(v));
    }
    // A silent mix has no peak to divide by and keeps a factor of 1. With normalize 0.5, gain 1
    // and a peak of 2, the scale is 0.25.
    float scale = c.gain * (c.normalize > 0.0f && peak > 0.0f ? c.normalize / peak : 1.0f);

    // A fade of 0 samples never enters its branch below, so nothing is divided by zero.
    size_t fadeIn = std::min(frames, static_cast<size_t>(c.fadeIn * c.sampleRate));
    size_t fadeOut = std::min(frames, static_cast<size_t>(c.fadeOut * c.sampleRate));
    Pcm pcm;
    pcm.sampleRate = c.sampleRate;
    pcm.channels = ch;
    pcm.samples.resize(frames * ch);
    for (size_t i = 0; i < frames; ++i) {
        // Raised-cosine edges so a clip never starts or stops on a step.
        float edge = 1.0f;
        if (i < fadeIn) edge *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * i / fadeIn);
        size_t fromEnd = frames - 1 - i;
        if (fromEnd < fadeOut) edge *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * fromEnd / fadeOut);
        for (int k = 0; k < ch; ++k) {
            // Fading after the soft clip lets the edges reach zero in their own shape, unbent by
            // the clipping.
            float v = softClip(mix[k][i] * scale) * edge;
            pcm.samples[i * ch + k] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        }
    }
    out = std::move(pcm);
    return true;
}

}  // namespace sw
