// What the unlock dialog is shown for: the page kind and the boss's or challenge's name.
#pragma once
#include <string>

#include "collection/ShopType.h"

namespace sw {

struct UnlockKnifeType {
    // BOSS after a boss fight, CHALL after a challenge.
    ShopType shopType = ShopType::BOSS;
    // Matched exactly against the name of the catalogue's knives.
    std::string bossName;
};

}  // namespace sw
