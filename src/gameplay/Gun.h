// Marks the thrower template placed at the knife spawn point; its animator plays "Idle"/"Move".
#pragma once
#include "platform/scene/Component.h"

namespace sw {

class Gun : public Component {};

}  // namespace sw
