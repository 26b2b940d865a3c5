#include "framework/GameController.h"

SW_REGISTER_COMPONENT(GameController);
