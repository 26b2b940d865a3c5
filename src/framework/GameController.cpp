#include "framework/GameController.h"

namespace sw {

SW_REGISTER_COMPONENT(GameController);

}  // namespace sw
