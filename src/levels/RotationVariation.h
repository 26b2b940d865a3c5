// One rotation step of a target: turn by `z` degrees over `time` seconds, eased by `curve`.
#pragma once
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

}  // namespace sw
