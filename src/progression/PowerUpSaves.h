// The saved experience track ("POWERUP"): level, XP, the next power-up and the unlocked ones.
#pragma once
#include <vector>

#include "progression/PowerUpSave.h"

namespace sw {

struct PowerUpSaves {
    int current = 0;
    int level = 0;
    int expCurrent = 0;
    int expOld = 0;
    // One element per unlocked catalogue entry, in catalogue order.
    std::vector<PowerUpSave> datas;

    template <class F>
    static void fields(F& f) {
        f.add("current", &PowerUpSaves::current)
            .add("level", &PowerUpSaves::level)
            .add("expCurrent", &PowerUpSaves::expCurrent)
            .add("expOld", &PowerUpSaves::expOld)
            .add("datas", &PowerUpSaves::datas);
    }
};

}  // namespace sw
