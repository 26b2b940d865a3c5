// The level data of a challenge run: its stages in play order and its two target templates.
#pragma once
#include <vector>

#include "levels/CircleData.h"
#include "platform/scene/Template.h"

namespace sw {

class Circle;
struct ChallengeConfig;

class GameData {
public:
    // The stages of the level; they point into the challenge catalogue, which lives for the
    // process, so two GameData of the same challenge share the same CircleData objects.
    std::vector<const CircleData*> circles;
    TemplateRef<Circle> circle;
    TemplateRef<Circle> bossCircle;
    // The challenge this data was built from (owned by the challenge catalogue), or null.
    ChallengeConfig* config = nullptr;

    GameData() = default;
    // The level the player is at in `config` (its `current`, clamped to the levels it has).
    explicit GameData(ChallengeConfig& config);
};

}  // namespace sw
