#include "gameplay/Fire.h"

#include "platform/scene/Fields.h"

namespace sw {
SW_REGISTER_COMPONENT(Fire);
}  // namespace sw
