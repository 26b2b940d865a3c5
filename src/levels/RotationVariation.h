// One rotation step of a target: turn by `z` degrees over `time` seconds, eased by `curve`.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Curve.h"
#include "platform/scene/Fields.h"

namespace sw {

struct RotationVariation {
    // Seconds one step lasts.
    float time = 1;
    // Degrees added to the target's z rotation; positive turns counter-clockwise on screen.
    float z = 0;
    // Easing of the step: input 0..1 (time) to output 0..1 (turn).
    AnimationCurve curve = AnimationCurve::linear();

    template <class F>
    static void fields(F& f) {
        f.add("time", &RotationVariation::time).add("z", &RotationVariation::z).add("curve", &RotationVariation::curve);
    }
};

// Each problem of authored steps as "<at>[i].<field>: ...". A step must last and must turn less
// than half a turn: the rotation tween goes the short way round, so 180 or more runs backwards
// (360 not at all). A longer turn is authored as several steps.
inline void checkRotationSteps(const std::vector<RotationVariation>& steps, const std::string& at,
                               std::vector<std::string>& errors) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string step = at + "[" + std::to_string(i) + "]";
        if (steps[i].time <= 0) errors.push_back(step + ".time: must be above 0 seconds");
        if (std::abs(steps[i].z) >= 180)
            errors.push_back(step + ".z: " + std::to_string(int(steps[i].z)) +
                             " degrees would turn the short way round; split it into steps under 180");
    }
}

}  // namespace sw
