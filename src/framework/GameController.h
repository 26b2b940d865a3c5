// The game scene's controller; a BaseController under the game scene's own name.
#pragma once
#include "framework/BaseController.h"

class GameController : public BaseController {};
