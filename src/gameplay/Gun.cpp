#include "gameplay/Gun.h"

#include "platform/scene/Fields.h"

namespace sw {
SW_REGISTER_COMPONENT(Gun);
}  // namespace sw
