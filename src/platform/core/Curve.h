// Easing functions and authored curves (keyframes with tangents, smooth cubic segments).
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sw {

enum class Ease { Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, OutBack, OutBounce, OutElastic };

// t in 0..1 -> eased 0..1 (OutBack and OutElastic overshoot).
float ease(Ease kind, float t);
bool easeFromName(const std::string& name, Ease& out);

struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

// An authored curve; evaluated as cubic Hermite segments, clamped outside its keys.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}
    static AnimationCurve linear();     // (0,0) -> (1,1)
    static AnimationCurve easeInOut();  // flat tangents at both ends
    static AnimationCurve constant(float v);

    float evaluate(float t) const;
    bool empty() const { return keys.empty(); }
};

// An Ease named as a curve is sampled into this many keys.
constexpr size_t kEaseCurveKeys = 17;

// Reads a curve: a preset name ("linear", "easeInOut", or any Ease name such as "outSine"),
// or {"keys": [[time, value, inTangent, outTangent], ...]} (tangents optional: smooth auto tangents).
bool curveFromJson(const nlohmann::json& j, AnimationCurve& out, std::string& error);

}  // namespace sw
