// One power-up of the track: its kind, texts, base value and the growth it gets per level.
#pragma once
#include <string>

#include "platform/scene/AssetRef.h"
#include "platform/scene/Fields.h"
#include "progression/PowerUpType.h"

namespace sw {

struct PowerUpConfig {
    PowerUpType type = PowerUpType::NONE;
    // Used in the "{0}% {1}" texts.
    std::string name;
    std::string description;
    // Reached on the track.
    bool isUnlock = false;
    // Base value, in force whether or not the entry is unlocked.
    int value0 = 0;
    // Added to value0 once unlocked; grows by stepValue at each further level.
    int value = 0;
    int stepValue = 0;
    SpriteRef icon;
    // Skeletal animation of the power-up review screen.
    AnimRef animation;

    // A locked entry becomes unlocked (value unchanged); an unlocked one grows by stepValue.
    void UpLevel();
    // "<value>% <name>".
    std::string GetTextReview() const;
    // Unlocked: GetTextReview(); locked: "POWER-UP ".
    std::string GetText() const;
    // value when unlocked, else 0.
    float GetValue() const;

    template <class F>
    static void fields(F& f) {
        f.add("type", &PowerUpConfig::type)
            .add("name", &PowerUpConfig::name)
            .add("description", &PowerUpConfig::description)
            .add("isUnlock", &PowerUpConfig::isUnlock)
            .add("value0", &PowerUpConfig::value0, Range{0, 100000})
            .add("value", &PowerUpConfig::value, Range{0, 100000})
            .add("stepValue", &PowerUpConfig::stepValue, Range{0, 100000})
            .add("icon", &PowerUpConfig::icon)
            .add("animation", &PowerUpConfig::animation);
    }
};

}  // namespace sw
