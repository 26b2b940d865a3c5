// The six passive bonuses of the experience track.
#pragma once
#include <cstdint>
#include <utility>

#include "platform/scene/Fields.h"

namespace sw {

enum class PowerUpType : int32_t {
    NONE = -1,
    // Percent chance that a failed run goes on at once, free.
    SECOND_CHANCE = 0,
    // Percent chance that a continue by video is offered without the video.
    EXTRA_CONTINUE = 1,
    // Percent added to the apples of the home-screen gift.
    GIFT_APPLE = 2,
    // Percent by which the apple roll of a new target is lowered (more apples).
    GOLDEN_APPLE = 3,
    // Apples paid by one rewarded video.
    VIDEO_APPLE = 4,
    // Percent chance that an experience award is doubled.
    DOUBLE_XP = 5,
};

template <>
struct EnumNames<PowerUpType> {
    static constexpr std::pair<const char*, PowerUpType> values[] = {
        {"NONE", PowerUpType::NONE},           {"SECOND_CHANCE", PowerUpType::SECOND_CHANCE},
        {"EXTRA_CONTINUE", PowerUpType::EXTRA_CONTINUE}, {"GIFT_APPLE", PowerUpType::GIFT_APPLE},
        {"GOLDEN_APPLE", PowerUpType::GOLDEN_APPLE},     {"VIDEO_APPLE", PowerUpType::VIDEO_APPLE},
        {"DOUBLE_XP", PowerUpType::DOUBLE_XP}};
};

}  // namespace sw
