/*
 * Turns a sound clip's JSON document into a ClipSpec, and evaluates the sweeps and envelopes in it
 * at a given time. parseClip reads the clip's own fields first, then passes its parts one by one
 * to readPart, which needs the clip's duration for limits and defaults. Both read through one
 * Reader, whose methods return a fallback value after a failure while it keeps the first message.
 * The result is handed over only when no message was kept. Sweep::at relies on the time order
 * checked during reading.
 */
#include "platform/synth/ClipSpec.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

namespace sw::synth {
namespace {

using nlohmann::json;

// Level reached at the end of an exponential decay or release (-60 dB).
constexpr float kTailLevel = 0.001f;
// Bend of Exp curves that cannot be geometric (towards or from zero).
constexpr float kBend = 5.0f;
constexpr float kMaxSeconds = 10.0f;

// Top-level fields have an empty parent path, so the clip's gain is reported as "gain" and a
// part's as "parts[0].gain".
std::string join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string fmt(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Walks a document and keeps the first problem found, with the path of its field.
class Reader {
public:
    std::string error;

    bool ok() const { return error.empty(); }

    // Later problems are dropped, so callers may carry on with fallback values without hiding the
    // first cause.
    void fail(const std::string& path, const std::string& what) {
        if (error.empty()) error = path + ": " + what;
    }

    // True when `j` is an object whose keys are all in `allowed`.
    bool object(const json& j, const std::string& path, std::initializer_list<const char*> allowed) {
        if (!j.is_object()) {
            fail(path.empty() ? "(document)" : path, "expected an object");
            return false;
        }
        // An unlisted key is an error, so a misspelt "gian" is reported instead of quietly leaving
        // the gain at its default.
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (const char* a : allowed) known = known || key == a;
            if (!known) {
                fail(join(path, key), "unknown field");
                return false;
            }
        }
        return true;
    }

    // A missing key gives `def` as it stands, with no range check; a required one also records the
    // failure.
    float number(const json& obj, const char* key, const std::string& path, float def, float lo,
                 float hi, bool required = false) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) fail(join(path, key), "missing (a number is required)");
            return def;
        }
        return value(*it, join(path, key), lo, hi);
    }

    float value(const json& j, const std::string& path, float lo, float hi) {
        if (!j.is_number()) {
            fail(path, "expected a number");
            return lo;
        }
        double v = j.get<double>();
        // NaN would pass both comparisons, so isfinite has to catch it. The fallback is `lo`,
        // which keeps later arithmetic within the field's range.
        if (!std::isfinite(v) || v < lo || v > hi) {
            fail(path, "must be between " + fmt(lo) + " and " + fmt(hi) + " (got " + fmt(float(v)) + ")");
            return lo;
        }
        return static_cast<float>(v);
    }

    // Matching is exact and case-sensitive. A missing key gives `def` without an error, so callers
    // for whom the field is required must test for it themselves. The list of names is complete
    // only when nothing matched, which is when the message uses it.
    std::string choice(const json& obj, const char* key, const std::string& path, const std::string& def,
                       std::initializer_list<const char*> allowed) {
        auto it = obj.find(key);
        if (it == obj.end()) return def;
        std::string names;
        for (const char* a : allowed) {
            if (it->is_string() && it->get<std::string>() == a) return a;
            names += names.empty() ? a : std::string(", ") + a;
        }
        fail(join(path, key), "expected one of " + names);
        return def;
    }

    bool flag(const json& obj, const char* key, const std::string& path, bool def) {
        auto it = obj.find(key);
        if (it == obj.end()) return def;
        if (!it->is_boolean()) {
            fail(join(path, key), "expected true or false");
            return def;
        }
        return it->get<bool>();
    }

    // The default goes in as a name because choice() works on strings; an absent "curve" thus
    // comes back as `def`.
    Curve curve(const json& obj, const std::string& path, Curve def) {
        std::string c = choice(obj, "curve", path, def == Curve::Exp ? "exp" : "linear", {"linear", "exp"});
        return c == "exp" ? Curve::Exp : Curve::Linear;
    }

    // A constant, {"from","to","time","curve"} (time defaults to `span`), or
    // {"points": [[t, v], ...], "curve"}.
    Sweep sweep(const json& j, const std::string& path, float lo, float hi, float span, Curve defCurve) {
        Sweep s;
        s.curve = defCurve;
        // A plain number becomes a single point at time 0, which Sweep::at holds for all times.
        if (j.is_number()) {
            s.points.emplace_back(0.0f, value(j, path, lo, hi));
            return s;
        }
        if (!object(j, path, {"from", "to", "time", "curve", "points"})) return s;
        s.curve = curve(j, path, defCurve);
        if (j.contains("points")) {
            if (j.contains("from") || j.contains("to") || j.contains("time")) {
                fail(path, "use either points or from/to/time");
                return s;
            }
            const json& pts = j["points"];
            std::string pp = join(path, "points");
            if (!pts.is_array() || pts.empty()) {
                fail(pp, "expected a non-empty list of [seconds, value]");
                return s;
            }
            float last = 0.0f;
            for (size_t i = 0; i < pts.size() && ok(); ++i) {
                std::string ip = pp + "[" + std::to_string(i) + "]";
                if (!pts[i].is_array() || pts[i].size() != 2) {
                    fail(ip, "expected [seconds, value]");
                    break;
                }
                float t = value(pts[i][0], ip + "[0]", 0.0f, kMaxSeconds);
                float v = value(pts[i][1], ip + "[1]", lo, hi);
                // Equal times are allowed and make a step: [0.1, 440] followed by [0.1, 880] jumps
                // just after 0.1 s.
                if (ok() && i > 0 && t < last) fail(ip + "[0]", "times must not go backwards");
                last = t;
                s.points.emplace_back(t, v);
            }
            return s;
        }
        // Only "from" is required. Without "to" the value stays constant, and with a time of 0
        // both points lie at 0, so the sweep gives `from` at time 0 and `to` from then on.
        float from = number(j, "from", path, 0.0f, lo, hi, true);
        float to = number(j, "to", path, from, lo, hi);
        float time = number(j, "time", path, span, 0.0f, kMaxSeconds);
        s.points.emplace_back(0.0f, from);
        s.points.emplace_back(time, to);
        return s;
    }

    Echo echo(const json& obj, const std::string& parent) {
        Echo e;
        auto it = obj.find("echo");
        if (it == obj.end()) return e;
        std::string path = join(parent, "echo");
        if (!object(*it, path, {"time", "feedback", "mix"})) return e;
        // Presence alone switches the echo on: an empty object gives an echo with the default
        // settings.
        e.on = true;
        e.time = number(*it, "time", path, e.time, 0.001f, 2.0f);
        // Kept below 1 so that each repeat is weaker than the one before and the echo dies away.
        e.feedback = number(*it, "feedback", path, e.feedback, 0.0f, 0.95f);
        e.mix = number(*it, "mix", path, e.mix, 0.0f, 1.0f);
        return e;
    }
};

// Sine is also the result for an unmatched name, so a new waveform has to be added here as well as
// to the choice list in readPart.
Wave waveNamed(const std::string& name) {
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "triangle") return Wave::Triangle;
    if (name == "white" || name == "noise") return Wave::White;
    if (name == "pink") return Wave::Pink;
    if (name == "fm") return Wave::Fm;
    return Wave::Sine;
}

// As with waves, an unmatched name falls back, here to LowPass. The names ending in 1 select the
// one-pole filters, the others the biquads.
FilterType filterNamed(const std::string& name) {
    if (name == "lowpass1") return FilterType::LowPass1;
    if (name == "highpass1") return FilterType::HighPass1;
    if (name == "highpass") return FilterType::HighPass;
    if (name == "bandpass") return FilterType::BandPass;
    return FilterType::LowPass;
}

// Can return early with `p` half filled; the failure is then in `r`, and parseClip discards the
// whole clip.
void readPart(Reader& r, const json& j, const std::string& path, const ClipSpec& clip, Part& p) {
    if (!r.object(j, path,
                  {"osc", "start", "gain", "pan", "pitch", "duty", "fm", "amp", "filters", "drive", "echo",
                   "seed"}))
        return;
    auto oscIt = j.find("osc");
    // Tested separately because choice() would take a missing "osc" for the default "sine".
    if (oscIt == j.end()) {
        r.fail(join(path, "osc"), "missing (sine, square, saw, triangle, white, noise, pink or fm)");
        return;
    }
    p.wave = waveNamed(
        r.choice(j, "osc", path, "sine", {"sine", "square", "saw", "triangle", "white", "noise", "pink", "fm"}));
    p.start = r.number(j, "start", path, 0.0f, 0.0f, clip.duration);
    p.gain = r.number(j, "gain", path, 1.0f, 0.0f, 4.0f);
    p.pan = r.number(j, "pan", path, 0.0f, -1.0f, 1.0f);
    p.duty = r.number(j, "duty", path, 0.5f, 0.01f, 0.99f);
    p.drive = r.number(j, "drive", path, 0.0f, 0.0f, 50.0f);
    p.seed = static_cast<uint32_t>(r.number(j, "seed", path, 0.0f, 0.0f, 1.0e9f));
    // Time left from the part's start to the clip's end, and the default length of its sweeps. A
    // start of 0.25 s in a 1 s clip gives 0.75. It cannot go negative, since start is limited to
    // the duration.
    float span = clip.duration - p.start;

    // Noise has no pitch to follow, so the field is optional there, though still checked when
    // given.
    bool noise = p.wave == Wave::White || p.wave == Wave::Pink;
    auto pitchIt = j.find("pitch");
    if (pitchIt != j.end()) {
        p.pitch = r.sweep(*pitchIt, join(path, "pitch"), 1.0f, 20000.0f, span, Curve::Exp);
    } else if (!noise) {
        r.fail(join(path, "pitch"), "missing (Hz, {from, to, time, curve} or {points})");
        return;
    }

    auto fmIt = j.find("fm");
    if (p.wave == Wave::Fm) {
        std::string fp = join(path, "fm");
        if (fmIt == j.end()) {
            r.fail(fp, "missing ({ratio, index})");
            return;
        }
        if (!r.object(*fmIt, fp, {"ratio", "index"})) return;
        p.fmRatio = r.number(*fmIt, "ratio", fp, 1.0f, 0.01f, 32.0f);
        auto ix = fmIt->find("index");
        // Without an "index" the modulation stays at a constant 1 radian.
        if (ix == fmIt->end())
            p.fmIndex.points.emplace_back(0.0f, 1.0f);
        else
            p.fmIndex = r.sweep(*ix, join(fp, "index"), 0.0f, 50.0f, span, Curve::Linear);
    } else if (fmIt != j.end()) {
        r.fail(join(path, "fm"), "only for osc fm");
        return;
    }

    auto ampIt = j.find("amp");
    std::string ap = join(path, "amp");
    // The default envelope is held until its release just fits before the clip's end: a span of
    // 0.5 s less a release of 0.02 s gives a length of 0.48 s.
    if (ampIt == j.end()) {
        p.amp.length = std::max(0.0f, span - p.amp.adsr.release);
    } else if (ampIt->is_object() && ampIt->contains("points")) {
        if (!r.object(*ampIt, ap, {"points", "curve"})) return;
        p.amp.breakpoints = true;
        p.amp.points = r.sweep(*ampIt, ap, 0.0f, 1.0f, span, Curve::Exp);
    } else {
        if (!r.object(*ampIt, ap, {"attack", "decay", "sustain", "release", "length"})) return;
        Adsr& a = p.amp.adsr;
        a.attack = r.number(*ampIt, "attack", ap, a.attack, 0.0f, kMaxSeconds);
        a.decay = r.number(*ampIt, "decay", ap, a.decay, 0.0f, kMaxSeconds);
        a.sustain = r.number(*ampIt, "sustain", ap, a.sustain, 0.0f, 1.0f);
        a.release = r.number(*ampIt, "release", ap, a.release, 0.0f, kMaxSeconds);
        // The default length depends on the release, so this has to be read after it. An explicit
        // length may run past the clip's end, where rendering stops anyway.
        p.amp.length = r.number(*ampIt, "length", ap, std::max(0.0f, span - a.release), 0.0f, kMaxSeconds);
    }

    auto filIt = j.find("filters");
    if (filIt != j.end()) {
        std::string fp = join(path, "filters");
        if (!filIt->is_array()) {
            r.fail(fp, "expected a list");
            return;
        }
        // Filters keep their order in the document, which is the order the sound passes through
        // them.
        for (size_t i = 0; i < filIt->size() && r.ok(); ++i) {
            const json& fj = (*filIt)[i];
            std::string ip = fp + "[" + std::to_string(i) + "]";
            if (!r.object(fj, ip, {"type", "cutoff", "q"})) return;
            if (!fj.contains("type")) {
                r.fail(join(ip, "type"), "missing (lowpass1, highpass1, lowpass, highpass or bandpass)");
                return;
            }
            Filter f;
            f.type = filterNamed(
                r.choice(fj, "type", ip, "lowpass", {"lowpass1", "highpass1", "lowpass", "highpass", "bandpass"}));
            if (!fj.contains("cutoff")) {
                r.fail(join(ip, "cutoff"), "missing (Hz or a sweep)");
                return;
            }
            f.cutoff = r.sweep(fj["cutoff"], join(ip, "cutoff"), 10.0f, 22000.0f, span, Curve::Exp);
            // Only the biquads use q. Its lower limit also keeps the division by it in the
            // coefficients away from zero.
            f.q = r.number(fj, "q", ip, 0.707f, 0.1f, 40.0f);
            p.filters.push_back(std::move(f));
        }
    }
    p.echo = r.echo(j, path);
}

}  // namespace

// Needs points in time order. Times outside them take the nearest end's value, and an empty sweep
// gives 0.
float Sweep::at(float t) const {
    if (points.empty()) return 0.0f;
    if (t <= points.front().first) return points.front().second;
    if (t >= points.back().first) return points.back().second;
    // Here t lies strictly between the first and last times, so there are at least two points and
    // the search stops at the last one at the latest.
    size_t i = 1;
    while (points[i].first < t) ++i;
    const auto& [t0, a] = points[i - 1];
    const auto& [t1, b] = points[i];
    float x = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
    if (curve == Curve::Linear || a == b) return a + (b - a) * x;
    // Equal times give equal ratios: from 440 to 880 Hz the midpoint is about 622, not 660. A zero
    // end has no such ratio and takes the bend below.
    if (a > 0.0f && b > 0.0f) return a * std::pow(b / a, x);
    // Dividing by the value at x = 1 makes the bend arrive exactly at `b`. From 1 to 0, the
    // midpoint is already down to about 0.076.
    float bent = (1.0f - std::exp(-kBend * x)) / (1.0f - std::exp(-kBend));
    return a + (b - a) * bent;
}

float AmpEnvelope::at(float t) const {
    if (t < 0.0f) return 0.0f;
    // Unlike a bare sweep, which would hold its last value, the envelope falls silent after its
    // last point.
    if (breakpoints) return t > end() ? 0.0f : points.at(t);
    // Level while the note is held: a straight rise to 1, then an exponential fall towards
    // sustain. An attack of 0 never reaches the division, and a decay of 0 goes straight to
    // sustain.
    auto held = [this](float u) {
        if (u < adsr.attack) return u / adsr.attack;
        if (adsr.decay <= 0.0f) return adsr.sustain;
        // Chosen so that 0.001 of the distance to sustain is left when the decay time is over; a
        // decay of 0.1 s gives a tau of about 0.0145 s.
        float tau = adsr.decay / -std::log(kTailLevel);
        return adsr.sustain + (1.0f - adsr.sustain) * std::exp(-(u - adsr.attack) / tau);
    };
    if (t < length) return held(t);
    float r = t - length;
    // Also catches a release of 0, before the divisions by tau below.
    if (r >= adsr.release) return 0.0f;
    // The release starts from the level actually reached, so a short note does not jump: an attack
    // of 0.1 s let go at 0.05 s releases from 0.5.
    float level = held(length);
    float tau = adsr.release / -std::log(kTailLevel);
    // Shifted so the release lands exactly on zero.
    return level * (std::exp(-r / tau) - kTailLevel) / (1.0f - kTailLevel);
}

float AmpEnvelope::end() const {
    if (breakpoints) return points.points.empty() ? 0.0f : points.points.back().first;
    return length + adsr.release;
}

// `out` is written only on success and `error` only on failure.
bool parseClip(const json& doc, ClipSpec& out, std::string& error) {
    Reader r;
    ClipSpec c;
    if (r.object(doc, "", {"duration", "sampleRate", "channels", "gain", "normalize", "seed", "fadeIn", "fadeOut",
                           "dcBlock", "echo", "parts", "comment"})) {
        c.duration = r.number(doc, "duration", "", 0.0f, 0.001f, kMaxSeconds, true);
        c.sampleRate = static_cast<int>(r.number(doc, "sampleRate", "", 44100.0f, 8000.0f, 96000.0f));
        // number() accepts fractions, and the cast would silently cut 44100.5 to 44100. A value
        // written as 44100.0 is refused too, because JSON parsing makes it a float.
        if (r.ok() && doc.contains("sampleRate") && !doc["sampleRate"].is_number_integer())
            r.fail("sampleRate", "expected a whole number of Hz");
        c.channels = static_cast<int>(r.number(doc, "channels", "", 1.0f, 1.0f, 2.0f));
        if (r.ok() && doc.contains("channels") && !doc["channels"].is_number_integer())
            r.fail("channels", "expected 1 or 2");
        c.gain = r.number(doc, "gain", "", 1.0f, 0.0f, 8.0f);
        c.normalize = r.number(doc, "normalize", "", 0.0f, 0.0f, 1.0f);
        c.seed = static_cast<uint32_t>(r.number(doc, "seed", "", 1.0f, 0.0f, 1.0e9f));
        c.fadeIn = r.number(doc, "fadeIn", "", c.fadeIn, 0.0f, 1.0f);
        c.fadeOut = r.number(doc, "fadeOut", "", c.fadeOut, 0.0f, 1.0f);
        c.dcBlock = r.flag(doc, "dcBlock", "", true);
        c.echo = r.echo(doc, "");
        auto parts = doc.find("parts");
        if (r.ok() && (parts == doc.end() || !parts->is_array() || parts->empty()))
            r.fail("parts", "expected a non-empty list of parts");
        // r.ok() must be tested first: if "parts" is missing, the failure recorded above is what
        // keeps the end iterator from being dereferenced.
        for (size_t i = 0; r.ok() && i < parts->size(); ++i) {
            Part p;
            readPart(r, (*parts)[i], "parts[" + std::to_string(i) + "]", c, p);
            // Each part gets its own noise stream, fixed by the clip seed and its place.
            p.seed = p.seed * 7919u + c.seed * 104729u + static_cast<uint32_t>(i) * 2654435761u + 1u;
            c.parts.push_back(std::move(p));
        }
    }
    if (!r.ok()) {
        error = r.error;
        return false;
    }
    out = std::move(c);
    return true;
}

}  // namespace sw::synth
