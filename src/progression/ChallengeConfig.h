// One challenge: its name, art, target templates, levels and how many levels are cleared.
#pragma once
#include <string>
#include <vector>

#include "platform/scene/AssetRef.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Template.h"
#include "progression/Challenge.h"

namespace sw {

class Circle;

struct ChallengeConfig {
    // Equal to the challenge's position in the catalogue.
    int id = 0;
    // Also the name of the collection knife that clearing a level unlocks.
    std::string name;
    // Levels cleared so far; the next level to play is numbered current + 1. Keeps counting past the last level.
    int current = 0;
    SpriteRef bgGame;
    SpriteRef icon;
    SpriteRef bg;
    SpriteRef winBg;
    SpriteRef loseBg;
    SpriteRef loseLine;
    // Target of every stage but the last, and of the last.
    TemplateRef<Circle> circle;
    TemplateRef<Circle> bossCircle;
    std::vector<Challenge> challenges;

    // "CHALLENGE <current + 1>".
    std::string GetNoStage() const { return "CHALLENGE " + std::to_string(current + 1); }
    // The level played and awarded now: current, kept within the levels there are (null when none).
    const Challenge* levelInPlay() const;

    template <class F>
    static void fields(F& f) {
        f.add("id", &ChallengeConfig::id)
            .add("name", &ChallengeConfig::name)
            .add("current", &ChallengeConfig::current)
            .add("bgGame", &ChallengeConfig::bgGame)
            .add("icon", &ChallengeConfig::icon)
            .add("bg", &ChallengeConfig::bg)
            .add("winBg", &ChallengeConfig::winBg)
            .add("loseBg", &ChallengeConfig::loseBg)
            .add("loseLine", &ChallengeConfig::loseLine)
            .add("circle", &ChallengeConfig::circle)
            .add("bossCircle", &ChallengeConfig::bossCircle)
            .add("challenges", &ChallengeConfig::challenges);
    }
};

}  // namespace sw
