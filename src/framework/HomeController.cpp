#include "framework/HomeController.h"

namespace sw {

}  // namespace sw
