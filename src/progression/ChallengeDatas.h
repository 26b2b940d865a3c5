// The saved challenge progress ("CHALLENGES"): element i belongs to the catalogue entry at position i.
#pragma once
#include <vector>

#include "progression/ChallengeData.h"

namespace sw {

struct ChallengeDatas {
    std::vector<ChallengeData> datas;

    ChallengeDatas() = default;
    // `count` elements, every field 0.
    explicit ChallengeDatas(int count) : datas(size_t(count > 0 ? count : 0)) {}

    template <class F>
    static void fields(F& f) {
        f.add("datas", &ChallengeDatas::datas);
    }
};

}  // namespace sw
