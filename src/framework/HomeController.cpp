#include "framework/HomeController.h"

namespace sw {

SW_REGISTER_COMPONENT(HomeController);

}  // namespace sw
