// The saved progress of one challenge: its id and how many of its levels are cleared.
#pragma once
#include "progression/ChallengeConfig.h"

namespace sw {

struct ChallengeData {
    int id = 0;
    int current = 0;

    ChallengeData() = default;
    explicit ChallengeData(const ChallengeConfig& config) : id(config.id), current(config.current) {}

    template <class F>
    static void fields(F& f) {
        f.add("id", &ChallengeData::id).add("current", &ChallengeData::current);
    }
};

}  // namespace sw
