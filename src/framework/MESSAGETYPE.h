// Kinds of message box: one OK button, or a Yes/Cancel pair.
#pragma once
#include <utility>

#include "platform/scene/Fields.h"

namespace sw {

enum class MESSAGETYPE : int { OK = 0, YES_NO = 1 };

template <>
struct EnumNames<MESSAGETYPE> {
    static constexpr std::pair<const char*, MESSAGETYPE> values[] = {{"OK", MESSAGETYPE::OK},
                                                                     {"YES_NO", MESSAGETYPE::YES_NO}};
};

}  // namespace sw
