#include "gameplay/Fire.h"

#include "platform/scene/Fields.h"

namespace sw {
}  // namespace sw
