// What a run plays: endless normal stages or one challenge level.
#pragma once
#include "platform/scene/Fields.h"

namespace sw {

enum class GameMode : int { Normal = 0, Challenge = 1 };

template <>
struct EnumNames<GameMode> {
    static constexpr std::pair<const char*, GameMode> values[] = {{"Normal", GameMode::Normal},
                                                                  {"Challenge", GameMode::Challenge}};
};

inline const char* gameModeName(GameMode m) { return m == GameMode::Challenge ? "Challenge" : "Normal"; }

}  // namespace sw
