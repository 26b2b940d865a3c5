/*
 * Collects pointers to the stages of one challenge level.
 */
#include "progression/GameData.h"

#include "progression/ChallengeConfig.h"

namespace sw {

GameData::GameData(ChallengeConfig& cfg) : circle(cfg.circle), bossCircle(cfg.bossCircle), config(&cfg) {
    int index = cfg.current;
    const int levels = int(cfg.challenges.size());
    // With 5 levels, a `current` of 5 gives index 4; with none, `circles` stays empty.
    if (index >= levels) index = levels - 1;
    if (index < 0) index = 0;
    if (index < levels)
        for (const CircleData& c : cfg.challenges[size_t(index)].circles) circles.push_back(&c);
}

}  // namespace sw
