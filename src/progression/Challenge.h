// One level of a challenge: its XP reward and its targets, one per stage, in play order.
#pragma once
#include <vector>

#include "levels/CircleData.h"
#include "platform/scene/Fields.h"

namespace sw {

struct Challenge {
    // Authored level number; nothing reads it.
    int index = 0;
    // XP for clearing the level.
    int exp = 0;
    std::vector<CircleData> circles;

    template <class F>
    static void fields(F& f) {
        f.add("index", &Challenge::index).add("exp", &Challenge::exp).add("circles", &Challenge::circles);
    }
};

}  // namespace sw
