// The home scene's controller; a BaseController under the home scene's own name.
#pragma once
#include "framework/BaseController.h"

namespace sw {

class HomeController : public BaseController {};

}  // namespace sw
