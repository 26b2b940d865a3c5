// One rim layout of a target: apples and knives already stuck, at rim angles in degrees.
#pragma once
#include <vector>

#include "platform/scene/Fields.h"

namespace sw {

// Rim angles run clockwise on screen: 0 right, 90 down, 180 left, 270 up.
struct LevelVariation {
    // Chance 0..1 that this layout's apples are placed.
    float applePosibility = 0.5f;
    std::vector<float> AppleAngles;
    std::vector<float> KnifeAngles;

    template <class F>
    static void fields(F& f) {
        f.add("applePosibility", &LevelVariation::applePosibility)
            .add("AppleAngles", &LevelVariation::AppleAngles)
            .add("KnifeAngles", &LevelVariation::KnifeAngles);
    }
};

}  // namespace sw
