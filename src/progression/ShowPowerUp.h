// The level-up report of the XP bar: true when the bar reached a full bar.
#pragma once
#include <functional>

namespace sw {

using ShowPowerUp = std::function<void(bool upLevel)>;

}  // namespace sw
