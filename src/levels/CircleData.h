// The authored description of a target: knives to stick, rotation steps and rim layouts.
#pragma once
#include <vector>

#include "levels/LevelVariation.h"
#include "levels/RotationVariation.h"
#include "platform/scene/Fields.h"

namespace sw {

struct CircleData {
    int totalKnife = 0;
    std::vector<RotationVariation> RandomRotation;
    std::vector<LevelVariation> RandomLevels;

    template <class F>
    static void fields(F& f) {
        f.add("totalKnife", &CircleData::totalKnife)
            .add("RandomRotation", &CircleData::RandomRotation)
            .add("RandomLevels", &CircleData::RandomLevels);
    }
};

}  // namespace sw
