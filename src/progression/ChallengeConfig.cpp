/*
 * Clamps the cleared count to a level index: with 3 levels, current 5 gives index 2.
 */
#include "progression/ChallengeConfig.h"

#include <algorithm>

namespace sw {

const Challenge* ChallengeConfig::levelInPlay() const {
    if (challenges.empty()) return nullptr;
    int last = int(challenges.size()) - 1;
    return &challenges[size_t(std::clamp(current, 0, last))];
}

}  // namespace sw
