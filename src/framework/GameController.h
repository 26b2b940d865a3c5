// The game scene's controller; a BaseController under the game scene's own name.
#pragma once
#include "framework/BaseController.h"

namespace sw {

class GameController : public BaseController {};

}  // namespace sw
