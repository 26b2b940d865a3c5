#include "framework/HomeController.h"

SW_REGISTER_COMPONENT(HomeController);
