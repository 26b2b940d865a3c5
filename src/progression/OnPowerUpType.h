// Which trigger animation plays when a power-up fires at the end of a run.
#pragma once
#include "platform/scene/AssetRef.h"
#include "platform/scene/Fields.h"
#include "progression/PowerUpType.h"

namespace sw {

struct OnPowerUpType {
    PowerUpType type = PowerUpType::NONE;
    // Skeletal animation data ("Skeletal/SecondChanceTrigger").
    AnimRef asset;

    template <class F>
    static void fields(F& f) {
        f.add("type", &OnPowerUpType::type).add("asset", &OnPowerUpType::asset);
    }
};

}  // namespace sw
