/*
 * Shapes values over time in two ways: ease computes a named formula directly, and AnimationCurve
 * interpolates between keys with tangents. curveFromJson joins them, turning a preset name or a
 * list of authored keys into a curve; a named easing is sampled through ease into ordinary keys,
 * so evaluate needs no case for it. evaluate relies on keys in rising time order, which
 * curveFromJson enforces for authored ones.
 */
#include "platform/core/Curve.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace sw {

float ease(Ease kind, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (kind) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        // Overshoots before settling: t = 0.5 gives about 1.088, so callers must accept results
        // above 1.
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        }
        // Four parabolas that meet at height 1: at t = 1/2.75 the first gives 1, and the second
        // gives 0.25 + 0.75.
        case Ease::OutBounce: {
            const float n1 = 7.5625f, d1 = 2.75f;
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
            if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
        case Ease::OutElastic: {
            // The formula misses the end slightly, giving about 1.0005 at t = 1, so both ends are
            // returned exactly.
            if (t == 0 || t == 1) return t;
            const float c4 = (2 * kPi) / 3;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        }
    }
    return t;
}

// The match is exact, case included; out is left alone when the name is unknown.
bool easeFromName(const std::string& name, Ease& out) {
    static const std::pair<const char*, Ease> names[] = {
        {"linear", Ease::Linear},     {"inSine", Ease::InSine},       {"outSine", Ease::OutSine},
        {"inOutSine", Ease::InOutSine}, {"inQuad", Ease::InQuad},     {"outQuad", Ease::OutQuad},
        {"inOutQuad", Ease::InOutQuad}, {"outBack", Ease::OutBack},   {"outBounce", Ease::OutBounce},
        {"outElastic", Ease::OutElastic}};
    for (auto& [n, e] : names)
        if (name == n) { out = e; return true; }
    return false;
}

AnimationCurve AnimationCurve::linear() { return AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }
AnimationCurve AnimationCurve::easeInOut() { return AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}); }
AnimationCurve AnimationCurve::constant(float v) { return AnimationCurve({{0, v, 0, 0}, {1, v, 0, 0}}); }

float AnimationCurve::evaluate(float t) const {
    if (keys.empty()) return 0;
    if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. The checks above put t strictly between the first and last
    // times, so a key exists on both sides; a t equal to a key's time starts the segment after it.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    // With keys in order dt is above zero here; this keeps keys out of order from dividing by
    // zero.
    if (dt <= 0) return k1.value;
    // Infinite tangents make a step, as authoring tools do.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    float s = (t - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite weights. Tangents are value per unit of time, so dt scales them to the
    // segment: from (0, 0) with outTangent 4 to (2, 4) with inTangent 0, t = 1 gives 0.125 * 2 * 4
    // + 0.5 * 4 = 3.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

// out is written only on success; on failure error says why.
bool curveFromJson(const nlohmann::json& j, AnimationCurve& out, std::string& error) {
    if (j.is_string()) {
        std::string name = j.get<std::string>();
        if (name == "linear") { out = AnimationCurve::linear(); return true; }
        if (name == "easeInOut") { out = AnimationCurve::easeInOut(); return true; }
        Ease e;
        if (!easeFromName(name, e)) { error = "unknown curve preset \"" + name + "\""; return false; }
        // Sample an easing into keys with numeric tangents.
        std::vector<Keyframe> keys;
        const int n = int(kEaseCurveKeys) - 1;
        for (int i = 0; i <= n; ++i) {
            float t = float(i) / n, h = 1e-3f;
            // A central difference that turns one-sided at the ends. The divisor is clamped as
            // well: at t = 0 the span is 0.001, and dividing by 0.002 would halve the slope.
            float slope = (ease(e, std::min(1.0f, t + h)) - ease(e, std::max(0.0f, t - h))) /
                          (std::min(1.0f, t + h) - std::max(0.0f, t - h));
            keys.push_back({t, ease(e, t), slope, slope});
        }
        out = AnimationCurve(std::move(keys));
        return true;
    }
    if (!j.is_object() || !j.contains("keys") || !j["keys"].is_array()) {
        error = "expected a curve preset name or {\"keys\": [...]}";
        return false;
    }
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < j["keys"].size(); ++i) {
        const auto& k = j["keys"][i];
        if (!k.is_array() || k.size() < 2 || k.size() > 4) {
            error = "keys[" + std::to_string(i) + "]: expected [time, value, inTangent?, outTangent?]";
            return false;
        }
        // Within the bound of every authored number (see platform/scene/Fields.h).
        for (auto& v : k)
            if (!v.is_number() || !(std::abs(v.get<double>()) <= 1e6)) {
                // NaN ends up here too, since the test asks for a value within the bound. That
                // leaves NaN free to mark a missing tangent below.
                error = "keys[" + std::to_string(i) + "]: expected numbers from -1000000 to 1000000";
                return false;
            }
        Keyframe kf{k[0].get<float>(), k[1].get<float>(), NAN, NAN};
        if (k.size() >= 3) kf.inTangent = k[2].get<float>();
        // A single tangent serves both sides of the key.
        kf.outTangent = k.size() == 4 ? k[3].get<float>() : kf.inTangent;
        // Compared as floats, so times that differ only beyond float precision, such as 1 and
        // 1.00000001, are refused as equal.
        if (!keys.empty() && kf.time <= keys.back().time) {
            error = "keys[" + std::to_string(i) + "]: times must increase";
            return false;
        }
        keys.push_back(kf);
    }
    if (keys.empty()) { error = "a curve needs at least one key"; return false; }
    // Auto tangents (Catmull-Rom like) where none were given.
    for (size_t i = 0; i < keys.size(); ++i) {
        // Testing the incoming side is enough, as the outgoing one is missing exactly when it is.
        if (!std::isnan(keys[i].inTangent)) continue;
        float slope = 0;
        if (keys.size() > 1) {
            // The slope runs between the two neighbours, or from the key itself at an end: for (0,
            // 0), (1, 2), (4, 4) the middle key gets 4 / 4 = 1 and the first gets 2 / 1 = 2. A
            // lone key keeps 0.
            size_t a = i == 0 ? 0 : i - 1, b = i + 1 < keys.size() ? i + 1 : i;
            slope = (keys[b].value - keys[a].value) / (keys[b].time - keys[a].time);
            // Keys a hair apart would give an endless slope.
            if (!std::isfinite(slope)) slope = 0;
        }
        keys[i].inTangent = keys[i].outTangent = slope;
    }
    out = AnimationCurve(std::move(keys));
    return true;
}

}  // namespace sw
