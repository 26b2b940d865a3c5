// Marks the fire-effect template placed at the knife spawn point; its animator plays "IdleFire"/"FF".
#pragma once
#include "platform/scene/Component.h"

namespace sw {

class Fire : public Component {};

}  // namespace sw
