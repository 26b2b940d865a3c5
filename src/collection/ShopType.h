// How the knives of one collection page are unlocked.
#pragma once
#include <cstdint>
#include <utility>

#include "platform/scene/Fields.h"

namespace sw {

enum class ShopType : int32_t {
    NONE = -1,
    // Bought with apples: one chosen knife for its price, or a random locked knife for the page's price.
    APPLE = 0,
    // Unlocked after a number of rewarded videos.
    WATCH = 1,
    // Unlocked by clearing a level of the challenge whose name equals the knife's name.
    CHALL = 2,
    // Unlocked by beating the boss whose name equals the knife's name.
    BOSS = 3,
};

template <>
struct EnumNames<ShopType> {
    static constexpr std::pair<const char*, ShopType> values[] = {{"NONE", ShopType::NONE},
                                                                  {"APPLE", ShopType::APPLE},
                                                                  {"WATCH", ShopType::WATCH},
                                                                  {"CHALL", ShopType::CHALL},
                                                                  {"BOSS", ShopType::BOSS}};
};

inline const char* shopTypeName(ShopType t) {
    for (auto& [n, v] : EnumNames<ShopType>::values)
        if (v == t) return n;
    return "?";
}

}  // namespace sw
